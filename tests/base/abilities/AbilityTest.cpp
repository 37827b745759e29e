/*
 * Tests abilities from their stored duplicates through to the paid level-up. One fixture ability
 * is driven by two upgrades: one unlocks it, the other counts its levels. Duplicates come from a
 * singleton store kept in PlayerPrefs, gold from the player that GameState provides, and prices
 * from the level manager. Since much of this state is global, the fixture resets it around each
 * test, and Fresh does so again for cases that run inside one test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/BaseTestSupport.h"
#include "base/abilities/AbilityDuplicates.h"
#include "base/abilities/AbilityInstance.h"
#include "base/abilities/AbilityLevelManager.h"
#include "base/abilities/AbilityModel.h"
#include "core/analytics/Analytics.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::PlayerPrefs;

class AbilityTest : public EngineFixture {
protected:
    // The stored preferences and the singletons are cleared first, so nothing left by an earlier
    // test reaches the objects built below.
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        AbilityDuplicates::ResetInstance();
        Analytics::ResetState();
        gold_.SetName("Gold");
        std::vector<ResourceAmountTuple> resources{{&gold_, 100}};
        player_ = Player::Create(nullptr, resources, nullptr);
        // The provider captures a raw pointer, which is why TearDown clears the provider before
        // the fixture destroys the player.
        Player* p = player_.get();
        GameState::SetPlayerProvider([p] { return p; });

        manager_ = platform::GameObject::Create("Abilities")->AddComponent<AbilityLevelManager>();
        manager_->_gold = &gold_;
        manager_->LevelUpDuplicateCost = {2, 2, 0};   // 2, 4, 6, ...
        manager_->LevelUpResourceCost = {50, 25, 0};  // 50, 75, 100, ...

        unlock_.SetName("FireballUnlock");
        unlock_.SetLimitedAmount(1);
        levelUp_.SetName("FireballLevel");
        levelUp_.SetValue(1.15f);
        // Two picks at most, so the ability's levels run from 1 to 3.
        levelUp_.SetLimitedAmount(2);
        Fresh();
    }
    void TearDown() override {
        // The ability is released before the duplicate store it reads from, in the same order as
        // in Fresh.
        fireball_.reset();
        AbilityDuplicates::ResetInstance();
        GameState::SetPlayerProvider(nullptr);
        Analytics::ResetState();
    }
    // A new ability over reset upgrades, a new duplicate store and 100 gold.
    void Fresh() {
        fireball_.reset();
        AbilityDuplicates::ResetInstance();
        // With both the instance and its stored text gone, the next Instance() call starts from no
        // duplicates.
        PlayerPrefs::DeleteAll();
        unlock_.Reset();
        levelUp_.Reset();
        // Adds the difference to 100, whatever the last case left: 49 gold gets 51 more, 600 gold
        // gets -500.
        player_->Economy().AddResource(&gold_, 100 - Gold());
        fireball_ = std::make_unique<AbilityModel>();
        fireball_->SetName("Fireball");
        fireball_->Name = "Fireball";
        fireball_->UnlockUpgrade = &unlock_;
        fireball_->LevelUpUpgrade = &levelUp_;
    }
    // Unlocked, with the duplicates and gold for the first level-up.
    void Affordable() {
        // Level 1 asks for 2 duplicates and 50 gold; the 100 gold from Fresh already covers the
        // second part.
        unlock_.PickUpgrade();
        AbilityDuplicates::Instance().AddDuplicatesForAbility(*fireball_, 2);
    }
    float Gold() const { return player_->Economy().Amount(&gold_); }
    // Finds the first event with exactly this name, so "ABILITY_UPGRADE" does not match
    // "ABILITY_UPGRADE_Fireball". The result points at the logged entry, or is null when there is
    // none.
    const Analytics::EventData* Event(const std::string& name) const {
        for (const auto& e : Analytics::LoggedEvents()) {
            if (e.Name == name) return &e;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the resource declared first outlives the player
    // and the ability that refer to it.
    ResourceModel gold_;
    std::unique_ptr<Player> player_;
    AbilityLevelManager* manager_ = nullptr;
    Upgrade unlock_;
    Upgrade levelUp_;
    std::unique_ptr<AbilityModel> fireball_;
};

// The percentage is 100 times the growth raised to (level - 1), rounded to a whole number. Growth
// 1.125 at level 3 gives 126.5625 and so 127, which shows that the result is rounded and not cut
// off.
TEST_F(AbilityTest, DamagePercentageByLevel) {
    struct Case {
        float growth;
        int level;
        int percent;
    };
    const Case cases[] = {
        {1.15f, 1, 100}, {1.15f, 2, 115}, {1.15f, 3, 132},    // 132.25
        {1.125f, 1, 100}, {1.125f, 2, 112}, {1.125f, 3, 127},  // 112.5 goes to the even neighbour
    };
    for (const Case& c : cases) EXPECT_EQ(AbilityModel::DamagePercentage(c.growth, c.level), c.percent) << c.growth << " " << c.level;
    // The reactive value follows the level.
    const auto& percent = fireball_->UpgradeDamagePercentage();
    EXPECT_EQ(percent.Value(), 100);
    // `percent` was obtained before this pick, so the check below proves that the same object
    // updates. The growth comes from the upgrade's value: 1.15 at level 2 is 115.
    levelUp_.PickUpgrade();
    EXPECT_EQ(fireball_->Level().Value(), 2);
    EXPECT_EQ(percent.Value(), 115);
}

TEST_F(AbilityTest, WithoutUpgradesAnAbilityIsUnlockedAtLevelOneAndNeverUpgradeable) {
    AbilityModel plain;
    plain.SetName("Slash");
    EXPECT_EQ(plain.Level().Value(), 1);
    EXPECT_TRUE(plain.IsUnlocked()->Value());
    EXPECT_FALSE(plain.IsUpgradeable());
    EXPECT_FALSE(manager_->TryLevelUpAbility(plain));

    // Held across the pick below to show that the value changes in place, without a second
    // IsUnlocked call.
    auto unlocked = fireball_->IsUnlocked();
    EXPECT_FALSE(unlocked->Value());
    unlock_.PickUpgrade();
    EXPECT_TRUE(unlocked->Value());
    EXPECT_EQ(fireball_->Create()->Model, fireball_.get());
}

// Level n reads entry n - 1, and level 0 falls back to the first entry: level 3 costs the third
// values, 6 duplicates and 100 gold, while levels 0 and 1 both cost 2 and 50.
TEST_F(AbilityTest, CostsAreIndexedByLevel) {
    struct Case {
        int level;
        int duplicates;
        int gold;
    };
    for (const Case c : {Case{0, 2, 50}, Case{1, 2, 50}, Case{3, 6, 100}}) {
        EXPECT_EQ(manager_->DuplicatesCost(c.level), c.duplicates) << c.level;
        EXPECT_EQ(manager_->GoldCost(c.level), c.gold) << c.level;
    }
    // A progression with no values costs nothing and says so, instead of reading past its end.
    manager_->LevelUpDuplicateCost = {2, 0, 0};
    EXPECT_EQ(manager_->DuplicatesCost(2), 0);
    EXPECT_TRUE(Logs().Contains("LevelUpDuplicateCost has no values"));
}

TEST_F(AbilityTest, DuplicatesAreStoredUnderTheAbilitysText) {
    AbilityDuplicates& store = AbilityDuplicates::Instance();
    // Creating the store with nothing saved already writes an empty JSON object.
    EXPECT_EQ(PlayerPrefs::GetString("Ability_Duplicates"), "{}");
    const auto& count = store.GetDuplicates(*fireball_);
    EXPECT_EQ(count.Value(), 0);
    store.AddDuplicatesForAbility(*fireball_, 2);
    EXPECT_EQ(count.Value(), 2);
    // The key is the object's name followed by its type in brackets, the same text the string
    // overloads take.
    EXPECT_EQ(PlayerPrefs::GetString("Ability_Duplicates"), R"j({"Fireball (AbilityModel)":2})j");
    store.AddDuplicatesForAbility("Frost (AbilityModel)", 3);  // never asked for before
    // A negative count takes duplicates away, and the saved text is rewritten with each change.
    store.AddDuplicatesForAbility(*fireball_, -1);
    EXPECT_EQ(count.Value(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("Ability_Duplicates"), R"j({"Fireball (AbilityModel)":1,"Frost (AbilityModel)":3})j");

    // A new run reads them back.
    AbilityDuplicates::ResetInstance();
    // ResetInstance drops only the copy in memory, so the 3 can only have come from the saved
    // text.
    EXPECT_EQ(AbilityDuplicates::Instance().GetDuplicates("Frost (AbilityModel)").Value(), 3);
}

TEST_F(AbilityTest, AStoredTextThatDoesNotParseIsReplacedByNoDuplicates) {
    PlayerPrefs::SetString("Ability_Duplicates", "{not json");
    // The broken text is read when the store is created, so the instance has to be dropped after
    // the text is set.
    AbilityDuplicates::ResetInstance();
    EXPECT_EQ(AbilityDuplicates::Instance().GetDuplicates(*fireball_).Value(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Ability_Duplicates"), "{}");
}

TEST_F(AbilityTest, AffordabilityFollowsDuplicatesAndGold) {
    unlock_.PickUpgrade();
    // Both references are taken once and read after every change below, so the test covers their
    // updates and not just their first values.
    const auto& enough = fireball_->HasEnoughForUpgrade();
    const auto& progress = fireball_->NormDuplicatesProgress();
    // The 100 gold would do, but there are no duplicates yet; both conditions have to hold.
    EXPECT_FALSE(enough.Value());
    AbilityDuplicates::Instance().AddDuplicatesForAbility(*fireball_, 1);
    // One of the two duplicates needed for level 1 is half the progress.
    EXPECT_FLOAT_EQ(progress.Value(), 0.5f);
    AbilityDuplicates::Instance().AddDuplicatesForAbility(*fireball_, 1);  // equal to the cost is enough
    EXPECT_TRUE(fireball_->HasEnoughDuplicatesForUpgrade().Value());
    EXPECT_TRUE(enough.Value());
    player_->Economy().AddResource(&gold_, -51);  // 49 < 50
    EXPECT_FALSE(fireball_->HasEnoughGoldForUpgrade().Value());
    EXPECT_FALSE(enough.Value());
    player_->Economy().AddResource(&gold_, 1);  // exactly 50
    EXPECT_TRUE(enough.Value());
}

// Each case breaks one condition and meets the others, so a refusal can be traced to its cause.
TEST_F(AbilityTest, ALevelUpThatCannotHappenChangesNothing) {
    struct Case {
        const char* why;
        bool unlock;
        int duplicates;
        float goldTaken;
        int levelsTaken;
    };
    // A negative goldTaken adds gold. The last case has 600 gold and 10 duplicates at level 3,
    // where the price is 100 and 6, so only the upgrade's limit of 2 picks can stop it.
    const Case cases[] = {
        {"locked", false, 2, 0, 0},
        {"too few duplicates", true, 1, 0, 0},
        {"too little gold", true, 2, 51, 0},
        {"at the limit", true, 10, -500, 2},
    };
    for (const Case& c : cases) {
        Fresh();
        if (c.unlock) unlock_.PickUpgrade();
        AbilityDuplicates::Instance().AddDuplicatesForAbility(*fireball_, c.duplicates);
        player_->Economy().AddResource(&gold_, -c.goldTaken);
        for (int i = 0; i < c.levelsTaken; ++i) levelUp_.PickUpgrade();
        // Recorded after the case is set up, so the comparisons below see only what the attempt
        // itself changed.
        const float gold = Gold();
        const int level = fireball_->Level().Value();
        EXPECT_FALSE(manager_->TryLevelUpAbility(*fireball_)) << c.why;
        EXPECT_EQ(fireball_->Level().Value(), level) << c.why;
        EXPECT_FLOAT_EQ(Gold(), gold) << c.why;
        EXPECT_EQ(fireball_->Duplicates().Value(), c.duplicates) << c.why;
        // Fresh does not clear the analytics log, so this also fails if an earlier case logged the
        // event.
        EXPECT_EQ(Event("ABILITY_UPGRADE"), nullptr) << c.why;
    }
}

// Paying the level 1 price of 2 duplicates and 50 gold leaves 0 and 50. The event is built after
// the level has changed, so its prices are those of level 2: 4 duplicates and 75 gold.
TEST_F(AbilityTest, ALevelUpPaysTheCurrentLevelAndReportsTheNextPrice) {
    Affordable();
    bool raised = false;
    manager_->UpgradeInProgress = [&](bool on) { raised = on; };
    ASSERT_TRUE(manager_->TryLevelUpAbility(*fireball_));
    EXPECT_EQ(fireball_->Level().Value(), 2);
    EXPECT_EQ(fireball_->Duplicates().Value(), 0);
    EXPECT_FLOAT_EQ(Gold(), 50);
    // No popup template: nothing would ever clear the flag, so it is not raised.
    EXPECT_FALSE(raised);

    const auto* named = Event("ABILITY_UPGRADE_Fireball");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(static_cast<int>(named->Platforms), 3);
    const auto* event = Event("ABILITY_UPGRADE");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->Platforms, Analytics::Platforms::ServiceAnalytics);
    ASSERT_TRUE(event->Parameters.has_value());
    const auto& p = *event->Parameters;
    // The keys are compared as a sequence because their order is part of what is expected; it is
    // not alphabetical.
    std::vector<std::string> order;
    for (const auto& [key, _] : p) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"AbilityName", "UpgradeLevel", "GoldCost", "DuplicateCost", "PlayerGold"}));
    EXPECT_EQ(std::get<std::string>(p.at("AbilityName")), "Fireball");
    EXPECT_EQ(std::get<int>(p.at("UpgradeLevel")), 2);
    EXPECT_EQ(std::get<int>(p.at("GoldCost")), 75);     // the next level's price
    EXPECT_EQ(std::get<int>(p.at("DuplicateCost")), 4);
    EXPECT_FLOAT_EQ(std::get<float>(p.at("PlayerGold")), 50);  // what is left
}

TEST_F(AbilityTest, ALevelUpWithAPopupRaisesTheUpgradeFlag) {
    // Has to exist before the Load below, which looks in the folder this object selects.
    ScopedBaseFixture content("views");
    manager_->_levelUpPopupPrefab = platform::Resources::Load<platform::Template>("Views/Timer");
    ASSERT_NE(manager_->_levelUpPopupPrefab, nullptr);
    Affordable();
    int raised = 0;
    // Counts only the calls with true, so a call that clears the flag would not affect the result.
    manager_->UpgradeInProgress = [&](bool on) { raised += on ? 1 : 0; };
    ASSERT_TRUE(manager_->TryLevelUpAbility(*fireball_));
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace quillon::testing
