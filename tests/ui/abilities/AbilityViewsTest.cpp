/*
 * Checks what the ability cards show and how they follow changes in the player's upgrades,
 * duplicates and gold. The fixture builds one ability over two upgrades, together with a player
 * and the level manager that prices each level. The tests populate views with that model, change
 * the state beneath them and read the labels again. While the HUD's `UpgradeInProgress` is true a
 * card keeps its old values, and it catches up when the flag turns false.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/abilities/AbilityDuplicates.h"
#include "base/abilities/AbilityInstance.h"
#include "base/abilities/AbilityLevelManager.h"
#include "base/abilities/AbilityModel.h"
#include "core/GameTypes.h"
#include "core/analytics/Analytics.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/layout/RectTransform.h"
#include "support/EngineFixture.h"
#include "ui/abilities/AbilityInfoUIView.h"
#include "ui/abilities/AbilityInfoView.h"
#include "ui/abilities/AbilityInfoViewNew.h"
#include "ui/hud/UIManager.h"
#include "ui/raid/UpgradeCardPopup.h"
#include "ui/views/Modal.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// An ability over two upgrades of its own, a player with 100 gold and the level manager's costs
// (2 duplicates and 50 gold for level 2).
class AbilityViewsTest : public quillon::testing::EngineFixture {
protected:
    // The duplicates and analytics state is shared by the whole process, so it is reset here as
    // well as in TearDown. The provider lambda holds a raw pointer to `player_`, which lives as
    // long as the fixture.
    void SetUp() override {
        prefs_ = std::make_unique<ScopedPreferencesStore>();
        AbilityDuplicates::ResetInstance();
        Analytics::ResetState();
        gold_.SetName("Gold");
        std::vector<ResourceAmountTuple> resources{{&gold_, 100}};
        player_ = Player::Create(nullptr, resources, nullptr);
        Player* p = player_.get();
        GameState::SetPlayerProvider([p] { return p; });
        levels_ = GameObject::Create("Abilities")->AddComponent<AbilityLevelManager>();
        levels_->_gold = &gold_;
        // The first number is the price of level 2 and the second what the next level adds: 2
        // duplicates, then 2 + 2 = 4.
        levels_->LevelUpDuplicateCost = {2, 2, 0};
        levels_->LevelUpResourceCost = {50, 25, 0};
        unlock_.SetName("FireballUnlock");
        unlock_.SetLimitedAmount(1);
        levelUp_.SetName("FireballLevel");
        // Shown as a percentage on the card: 100% before the first level-up and 115% after one.
        levelUp_.SetValue(1.15f);
        levelUp_.SetLimitedAmount(3);
        fireball_ = std::make_unique<AbilityModel>();
        fireball_->SetName("Fireball");
        fireball_->Name = "Fireball";
        fireball_->Description = "Burns";
        fireball_->Damage = 12.5f;
        fireball_->ResourceCost = 3;
        fireball_->UnlockUpgrade = &unlock_;
        fireball_->LevelUpUpgrade = &levelUp_;
    }
    // Runs while the engine and the fixture's members still exist. The provider must be cleared
    // here, because `player_` is destroyed soon after and the lambda would be left pointing at it.
    void TearDown() override {
        fireball_.reset();
        AbilityDuplicates::ResetInstance();
        GameState::SetPlayerProvider(nullptr);
        Analytics::ResetState();
    }
    TextLabel* Label(GameObject* parent, const std::string& name) {
        return CreateUiObject(name, parent)->AddComponent<TextLabel>();
    }

    // Declaration order matters, as members are destroyed in reverse. `player_` goes before
    // `gold_`, which its resources point to, and `fireball_` before the two upgrades it refers to.
    // `levels_` is not owned here: it is a component on a game object.
    std::unique_ptr<ScopedPreferencesStore> prefs_;
    ResourceModel gold_;
    std::unique_ptr<Player> player_;
    AbilityLevelManager* levels_ = nullptr;
    Upgrade unlock_;
    Upgrade levelUp_;
    std::unique_ptr<AbilityModel> fireball_;
};

TEST(AbilityUpgradeString, TheCostIsRedOnlyWhenGoldIsShortAndDuplicatesAreEnough) {
    const std::string sprite = "<sprite=\"Resources\" index=0>";
    struct Case {
        bool Gold, Duplicates;
        std::string Expected;
    };
    // Red marks gold as the one thing missing. When duplicates are short as well, the price stays
    // plain.
    const Case cases[] = {{false, true, "Upgrade\n<color=\"red\">120</color>" + sprite},
                          {true, true, "Upgrade\n120" + sprite},
                          {false, false, "Upgrade\n120" + sprite},
                          {true, false, "Upgrade\n120" + sprite}};
    for (const Case& c : cases) {
        EXPECT_EQ(AbilityInfoView::GetUpgradeString(120, c.Gold, c.Duplicates), c.Expected) << c.Gold << c.Duplicates;
    }
}

TEST_F(AbilityViewsTest, TheStatCardsShowTheNumbersAndMeleeForNoRange) {
    GameObject* root = CreateUiObject("Cards");
    auto* card = root->AddComponent<AbilityInfoViewNew>();
    card->Name = Label(root, "Name");
    card->Description = Label(root, "Description");
    card->Damage = Label(root, "Damage");
    card->ResourceCost = Label(root, "Cost");
    card->Range = Label(root, "Range");
    auto* stats = CreateUiObject("Stats")->AddComponent<AbilityInfoUIView>();
    stats->Name = Label(stats->GetGameObject(), "Name");
    stats->Range = Label(stats->GetGameObject(), "Range");
    stats->Damage = Label(stats->GetGameObject(), "Damage");
    // Zero and negative ranges both read as "Melee". The same model is changed and shown again on
    // each pass, so the views must read it afresh every time they are populated.
    for (float range : {0.0f, -1.0f, 7.5f}) {
        fireball_->Range = range;
        const std::string expected = range > 0 ? "7.5" : "Melee";
        card->PopulateModel(fireball_.get());
        EXPECT_EQ(card->Range->Text(), expected);
        // The view is given a raw pointer, so the shared pointer has to outlive the Populate call.
        std::shared_ptr<AbilityInstance> instance = AbilityInstance::Create(fireball_.get());
        stats->Populate(instance.get());
        EXPECT_EQ(stats->Range->Text(), expected);
    }
    EXPECT_EQ(card->Name->Text(), "Fireball");
    EXPECT_EQ(card->Description->Text(), "Burns");
    EXPECT_EQ(card->Damage->Text(), "12.5");
    EXPECT_EQ(card->ResourceCost->Text(), "3");
    EXPECT_EQ(stats->Damage->Text(), "12.5");
    card->PopulateModel(nullptr);  // nothing for no model
    EXPECT_EQ(card->Name->Text(), "Fireball");
}

TEST_F(AbilityViewsTest, TheCardHoldsItsValuesWhileALevelUpIsShownAndBuysTheNextLevel) {
    UIManager* ui = CreateUiObject("HUD")->AddComponent<UIManager>();
    GameObject* root = CreateUiObject("Card");
    // The card stays inactive while its fields are filled in, so that it first becomes active with
    // everything in place.
    root->SetActive(false);
    auto* card = root->AddComponent<AbilityInfoView>();
    card->_name = Label(root, "Name");
    card->_level = Label(root, "Level");
    card->_combinedDuplicatesText = Label(root, "Duplicates");
    card->_upgradeText = Label(root, "UpgradeText");
    card->_upgradeDamagePercentage = Label(root, "Damage");
    card->_locked = CreateUiObject("Locked", root);
    card->_unlocked = CreateUiObject("Unlocked", root);
    GameObject* upgrade = CreateUiObject("Upgrade", root);
    upgrade->AddComponent<Image>();
    card->_upgradeButton = upgrade->AddComponent<Button>();
    root->SetActive(true);

    int loads = 0;
    // Counts populations: one call for each PopulateModel with a model, and none for later label
    // updates.
    card->_onInfoLoad.AddListener([&loads] { ++loads; });
    card->PopulateModel(fireball_.get());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(card->_name->Text(), "Fireball");
    EXPECT_EQ(card->_level->Text(), "1");
    EXPECT_EQ(card->_combinedDuplicatesText->Text(), "0/2");
    EXPECT_EQ(card->_upgradeDamagePercentage->Text(), "100%");
    EXPECT_TRUE(card->_locked->ActiveSelf());
    EXPECT_FALSE(card->_unlocked->ActiveSelf());
    EXPECT_FALSE(card->_upgradeButton->IsInteractable()) << "no duplicates yet";

    // From here to the press the card is not populated again, so the labels can change only by
    // following the upgrade and the duplicates.
    unlock_.PickUpgrade();
    AbilityDuplicates::Instance().AddDuplicatesForAbility(*fireball_, 2);
    EXPECT_FALSE(card->_locked->ActiveSelf());
    EXPECT_TRUE(card->_unlocked->ActiveSelf());
    EXPECT_EQ(card->_combinedDuplicatesText->Text(), "2/2");
    // Both flags are true because the player's 100 gold covers the price of 50 and two duplicates
    // are enough.
    EXPECT_EQ(card->_upgradeText->Text(), AbilityInfoView::GetUpgradeString(50, true, true));
    ASSERT_TRUE(card->_upgradeButton->IsInteractable());

    // Set by hand in place of a popup. It has to come before the press, or the card would show
    // level 2 straight away.
    ui->UpgradeInProgress.OnNext(true);
    card->_upgradeButton->Press();
    // The purchase itself is not delayed; only the display is held back.
    EXPECT_EQ(levelUp_.Amount(), 1) << "the click bought level 2";
    EXPECT_EQ(card->_level->Text(), "1") << "held while the level-up is shown";
    EXPECT_EQ(card->_combinedDuplicatesText->Text(), "2/2");
    ui->UpgradeInProgress.OnNext(false);
    EXPECT_EQ(card->_level->Text(), "2");
    // Level 2 used up both duplicates, and level 3 asks for 2 + 2 = 4.
    EXPECT_EQ(card->_combinedDuplicatesText->Text(), "0/4");

    // A new population replaces the old bindings.
    AbilityModel other;
    other.SetName("Frost");
    other.Name = "Frost";
    card->PopulateModel(&other);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(card->_name->Text(), "Frost");
    EXPECT_FALSE(card->_upgradeButton->GetGameObject()->ActiveSelf()) << "no level-up upgrade, no button";
    EXPECT_EQ(card->_combinedDuplicatesText->Text(), "0/2") << "Frost's own count";
    // Fireball's count still changes, but populating the card with Frost ended its link to that
    // count, so the label stays.
    AbilityDuplicates::Instance().AddDuplicatesForAbility(*fireball_, 5);
    EXPECT_EQ(card->_combinedDuplicatesText->Text(), "0/2") << "the old ability no longer writes here";
}


TEST_F(AbilityViewsTest, TheShippedLevelUpPopupShowsTheAbilityAndItsNewLevelOnceItCloses) {
    // The popup is read from the shipped content, so the game's types must be registered before
    // the template is loaded.
    RegisterGameTypes();
    UIManager* ui = CreateUiObject("HUD")->AddComponent<UIManager>();
    levels_->_levelUpPopupPrefab = Resources::Load<Template>("Views/Abilities/AbilityLevelUp");
    ASSERT_NE(levels_->_levelUpPopupPrefab, nullptr);
    // Meets the conditions for level 2: the ability is unlocked, two duplicates are there and the
    // player's 100 gold covers the price of 50.
    unlock_.PickUpgrade();
    AbilityDuplicates::Instance().AddDuplicatesForAbility(*fireball_, 2);
    ASSERT_TRUE(levels_->TryLevelUpAbility(*fireball_));

    auto* popup = FindObjectOfType<UpgradeCardPopup>();
    ASSERT_NE(popup, nullptr);
    auto* card = popup->GetComponentInChildren<AbilityInfoView>(true);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Model(), fireball_.get());
    EXPECT_EQ(card->_name->Text(), "Fireball");
    EXPECT_EQ(card->_description->Text(), "Burns");
    EXPECT_TRUE(ui->UpgradeInProgress.Value());
    // The level has been bought by now, but the flag was raised in time for the new card to show
    // the values from before it.
    EXPECT_EQ(card->_level->Text(), "1") << "the old level while the popup is up";
    EXPECT_EQ(card->_upgradeDamagePercentage->Text(), "100%");

    auto* modal = popup->GetComponent<Modal>();
    ASSERT_NE(modal, nullptr);
    ASSERT_NE(modal->Close.Get(), nullptr);
    // Fires the button's click event directly, and the checks below expect the flag and the labels
    // to change within that call.
    modal->Close->OnClick.Invoke();
    EXPECT_FALSE(ui->UpgradeInProgress.Value()) << "closing ends the level-up";
    EXPECT_EQ(card->_level->Text(), "2");
    EXPECT_EQ(card->_upgradeDamagePercentage->Text(), "115%");
    // The popup object goes away only once a frame has run, so the search for it must come after
    // this step.
    StepFrames(1);
    EXPECT_EQ(FindObjectOfType<UpgradeCardPopup>(), nullptr);
}

}  // namespace
