/*
 * Tests two HUD markers against a running game manager: the bar that shows how much an opponent
 * would steal, and the notice on a building that can go up a level. The bar turns a progression
 * difference into a share and a percent text, and refreshes after an upgrade is chosen. The notice
 * decides again when the player's resources change, so the tests often add zero gold simply to
 * trigger that decision. Upgrades are loaded assets that keep their picked levels, which is why
 * the fixture resets them afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/slots/Slot.h"
#include "core/session/GameManager.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/layout/RectTransform.h"
#include "raids/opponents/BotGeneration.h"
#include "ui/UiContentFixture.h"
#include "ui/hud/BuildingReadyForUpgradeNotice.h"
#include "ui/hud/DefensePowerBar.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// The base HUD's markers over a running game model (the HUD fixture's settings, no block scene).
class HudMarkersTest : public quillon::testing::UiContentFixture {
protected:
    HudMarkersTest() : UiContentFixture("hud") {
        GameObject* go = GameObject::Create("GameManager");
        go->SetActive(false);
        manager = go->AddComponent<GameManager>();
        manager->Settings = Resources::Load<GameSettings>("Settings");
        manager->_loadPlayerBase = false;
        go->SetActive(true);
        StepFrames(2);
    }
    // The manager is destroyed in the body because members are torn down after it, so the
    // preferences store and the manual clock are still there during its shutdown. Resetting the
    // upgrades keeps levels picked in one test from counting in the next.
    ~HudMarkersTest() override {
        Object::DestroyImmediate(manager->GetGameObject());
        for (Upgrade* upgrade : Resources::LoadAll<Upgrade>("")) upgrade->Reset();
    }
    PlayerEconomy& Economy() { return manager->GetPlayer().Economy(); }
    ResourceModel* Gold() { return Resources::Load<ResourceModel>("Resources/Gold"); }

    ScopedPreferencesStore prefs;
    ScopedManualClock clock{DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc)};
    GameManager* manager = nullptr;
};

TEST(DefensePowerBarRule, TheStolenShareAndItsTextFollowTheProgressionDifference) {
    struct Case {
        float Difference;
        float Share;
        const char* Text;
    };
    // The cases fit 0.4 + 2 * difference, held between 0 and 1: 0.1 gives 0.6, and 0.3 gives 1.0,
    // where it stays for 2.0. A share that rounds to zero percent has no digit in its text, so
    // 0.004 reads "%" just as 0 does.
    const Case cases[] = {{-1.0f, 0.0f, "%"}, {-0.2f, 0.0f, "%"},   {-0.198f, 0.004f, "%"}, {0.0f, 0.4f, "40%"},
                          {0.1f, 0.6f, "60%"}, {0.3f, 1.0f, "100%"}, {2.0f, 1.0f, "100%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Difference);
        const float share = DefensePowerBar::StolenShare(c.Difference);
        EXPECT_NEAR(share, c.Share, 1e-5f);
        EXPECT_EQ(DefensePowerBar::StolenText(share), c.Text);
    }
}

TEST_F(HudMarkersTest, TheDefenceBarShowsTheShareAtStartAndAfterEachUpgrade) {
    GameObject* go = CreateUiObject("DefenceBar");
    // Inactive until the slider, label and generator are assigned, since the bar computes its
    // first value from them at start.
    go->SetActive(false);
    auto* bar = go->AddComponent<DefensePowerBar>();
    bar->Progress = CreateUiObject("Progress", go)->AddComponent<Slider>();
    bar->StolenPercentageAverage = CreateUiObject("Label", go)->AddComponent<TextLabel>();
    bar->BotGenerator = GameObject::Create("Bots")->AddComponent<BotGeneration>();
    go->SetActive(true);
    // The bar shows what is kept, the label what is stolen: a share of 0.4 gives a progress of 1 -
    // 0.4 = 0.6 and the text "40%".
    StepFrames(1);
    // No upgrade picked and no barracks: a difference of 0.
    EXPECT_NEAR(bar->Progress->Value(), 0.6f, 1e-5f);
    EXPECT_EQ(bar->StolenPercentageAverage->Text(), "40%");

    // One of the nine levels of the limited player upgrade: d = 1/9.
    Upgrade* vitality = Resources::Load<Upgrade>("Upgrades/Player/MaxHp");
    ASSERT_NE(vitality, nullptr);
    manager->ChooseUpgrade(*vitality, nullptr);
    // With d = 1/9 the share is 0.4 + 2/9, about 0.622, so the label reads "62%" and the slider
    // stands near 0.378. The bar must have refreshed by itself, as nothing here calls for an
    // update.
    EXPECT_NEAR(bar->Progress->Value(), 1.0f - DefensePowerBar::StolenShare(1.0f / 9.0f), 1e-5f);
    EXPECT_EQ(bar->StolenPercentageAverage->Text(), "62%");

    // Without a generator it keeps what it shows.
    bar->BotGenerator = nullptr;
    bar->UpdateBar();
    EXPECT_EQ(bar->StolenPercentageAverage->Text(), "62%");
}

TEST_F(HudMarkersTest, TheUpgradeMarkerFollowsResourceChangesWhileItsBuildingCanGoUpALevel) {
    SlotOccupierModel* model = Resources::Load<SlotOccupierModel>("Buildings/GoldMine");
    ASSERT_NE(model, nullptr);
    // Assigned before the instance is created, so that the view it builds is the one that carries
    // the upgrade notice.
    model->ViewPrefab = Resources::Load<Template>("Views/MarkedBuilding");
    ASSERT_FALSE(manager->GetPlayer().AvailableSlots().empty());
    std::shared_ptr<SlotOccupierInstance> mine = model->CreateInstance(manager->GetPlayer().AvailableSlots().front());
    mine->Construct();
    mine->ForceFinishConstruction();
    SlotOccupierView* view = mine->View();
    ASSERT_NE(view, nullptr) << LogText();
    auto* notice = view->GetComponent<BuildingReadyForUpgradeNotice>();
    ASSERT_NE(notice, nullptr);
    GameObject* marker = notice->Go.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveSelf()) << "nothing is decided before the first change";

    // The amount hardly matters; the change itself makes the notice decide for the first time, and
    // it hides the marker.
    Economy().AddResource(Gold(), 1.0f);
    EXPECT_FALSE(marker->ActiveSelf()) << "no upgrade towards level 2 yet";

    // Three upgrades of the three a level needs, and gold for level 2 (200).
    Upgrade* speed = nullptr;
    for (Upgrade* upgrade : mine->UpgradeInstances) {
        if (upgrade->UpgradeKey() == "miningspeed") speed = upgrade;
    }
    ASSERT_NE(speed, nullptr);
    // Picked directly on the building's upgrade, which leaves the economy untouched, so the marker
    // must stay as it is even though progression reaches 1.0.
    for (int i = 0; i < 3; ++i) speed->PickUpgrade();
    ASSERT_FLOAT_EQ(mine->CurrentProgressionToNextLevel(), 1.0f);
    EXPECT_FALSE(marker->ActiveSelf()) << "upgrades alone change nothing until the resources change";
    // Adding zero still counts as a resource change. Now both conditions hold, three upgrades and
    // enough gold, and the marker appears.
    Economy().AddResource(Gold(), 0.0f);
    EXPECT_TRUE(marker->ActiveSelf());

    // Spends everything above 150, whatever the current amount is, leaving less than the 200 that
    // level 2 costs.
    ASSERT_TRUE(Economy().TryPurchase(Gold(), Economy().Amount(Gold()) - 150.0f));
    EXPECT_FALSE(marker->ActiveSelf()) << "150 gold cannot pay for level 2";

    // Hidden views do not listen.
    view->GetGameObject()->SetActive(false);
    // 150 + 500 = 650 gold would pay for the level, so a marker that stays hidden shows that the
    // notice was not listening. Switching the view on again does not decide by itself here; the
    // next change does.
    Economy().AddResource(Gold(), 500.0f);
    EXPECT_FALSE(marker->ActiveSelf());
    view->GetGameObject()->SetActive(true);
    Economy().AddResource(Gold(), 0.0f);
    EXPECT_TRUE(marker->ActiveSelf());
    // The building is disposed while the manager it was built under still exists; the fixture
    // destroys that afterwards.
    mine->Dispose();
}

}  // namespace
