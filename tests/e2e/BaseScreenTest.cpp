/*
 * Loads the Main scene into an in-process engine and checks the base screen through its live
 * objects. Each test first waits for the HUD, then reads panels, slots and resources or presses
 * buttons, stepping frames so the game can react before the next check. Placement is followed down
 * two paths: approved, which pays, occupies a slot and reaches the saved record, and abandoned by
 * selecting something else, which does neither. The preferences store and the manual clock belong
 * to the fixture, so a test starts from its own stored state and a fixed time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/ErrorLines.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/slots/Slot.h"
#include "core/GameTypes.h"
#include "core/session/GameManager.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/EventSystem.h"
#include "support/EngineFixture.h"
#include "ui/carousel/PanelGroup.h"
#include "ui/hud/UIManager.h"
#include "ui/widgets/PurchasableItemView.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// The shipped main scene and base block, driven in process: the base screen as a first start
// shows it, and a building bought through the HUD's own buttons.
class BaseScreenTest : public quillon::testing::EngineFixture {
protected:
    // The prefs and clock members are built before this body runs, so the scene already loads
    // against the scoped store and the fixed time.
    BaseScreenTest() {
        RegisterGameTypes();
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        SceneLoader::RegisterBuildScenes();
        SceneManager::LoadScene("Main");
    }
    // The engine is shut down before the resources are unloaded, so scene objects go before the
    // content they were made from. The prefs and clock members are destroyed only after this body.
    ~BaseScreenTest() override {
        Shutdown();
        Resources::UnloadAll();
    }
    // Steps until the base has loaded (the HUD is shown), at most 5 s.
    bool WaitForBase() {
        // 300 frames are the 5 s at 60 frames a second. The instance and its MainUI are both
        // checked for null because either may be unset in the early frames.
        for (int i = 0; i < 300; ++i) {
            StepFrames(1);
            UIManager* ui = UIManager::Instance();
            if (ui && ui->MainUI.Get() && ui->MainUI->ActiveSelf()) return true;
        }
        return false;
    }
    std::string Errors() { return quillon::testing::ErrorLines(Logs()); }

    ScopedPreferencesStore prefs;
    ScopedManualClock clock{DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc)};
};

TEST_F(BaseScreenTest, FirstStartShowsTheBaseWithItsBarsPagesAndTabs) {
    ASSERT_TRUE(WaitForBase()) << Errors();
    UIManager* ui = UIManager::Instance();
    EXPECT_EQ(ui->ResourceBars().size(), 3u);
    auto* group = FindObjectOfType<PanelGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Panels().size(), 3u);
    EXPECT_EQ(group->Shortcuts().size(), 3u);
    StepFrames(5);
    // Index 1 is the middle one of the three panels. The five frames before this let the group
    // settle on its first page.
    EXPECT_EQ(group->SelectedPanel().Value(), group->Panels()[1]) << "the base page first";
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->GetPlayer().GetDungeon().Active().IsLoaded());
    for (const auto& slot : manager->GetPlayer().Slots()) EXPECT_NE(slot->View(), nullptr) << "every slot has its view";
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(BaseScreenTest, ABuildingBoughtThroughTheHudIsPaidPlacedAndSaved) {
    ASSERT_TRUE(WaitForBase()) << Errors();
    GameManager* manager = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    // The amount is copied now, since later checks compare against it. Entry 0 of the tuple is
    // taken as gold throughout these tests.
    const float goldBefore = manager->GetPlayer().Economy().ResourcesTuple()[0].Amount;

    GameObject::Find("HUD/MainUI/BuildBTN")->GetComponent<Button>()->Press();
    StepFrames(1);
    PurchasableItemView* tower = nullptr;
    // Entries are matched by their shown name, not by position, so reordering the build menu does
    // not break the test.
    for (const auto& child : ui->BuildViewContent->Children()) {
        auto* entry = child->GetComponent<PurchasableItemView>();
        if (entry && entry->Name->Text() == "Watchtower") tower = entry;
    }
    ASSERT_NE(tower, nullptr) << "the build menu lists the Watchtower";
    ASSERT_TRUE(tower->Purchase->IsInteractable());
    tower->Purchase->Press();
    StepFrames(2);
    EXPECT_TRUE(manager->IsPlacing());
    ASSERT_NE(ui->ApproveCancel(), nullptr);
    EXPECT_TRUE(ui->ApproveCancel()->GetGameObject()->ActiveSelf()) << "the approve and cancel pair is shown";
    EXPECT_EQ(manager->GetPlayer().Economy().ResourcesTuple()[0].Amount, goldBefore) << "nothing paid before approval";

    // A pointer pressed on the pair's own buttons selects them: that is no tap elsewhere.
    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr);
    // Each button is selected in turn with two frames to react; a placement that treated its own
    // controls as outside would end here, before the approval.
    for (Button* own : {ui->ApproveCancel()->Approve.Get(), ui->ApproveCancel()->Cancel.Get()}) {
        events->SetSelectedGameObject(own->GetGameObject());
        StepFrames(2);
        EXPECT_TRUE(manager->IsPlacing()) << own->GetGameObject()->Name() << " selected";
    }

    ui->ApproveCancel()->Approve->Press();
    StepFrames(1);
    EXPECT_FALSE(manager->IsPlacing());
    // The whole price leaves at approval: 100 less than the amount read before the menu was
    // opened.
    EXPECT_EQ(manager->GetPlayer().Economy().ResourcesTuple()[0].Amount, goldBefore - 100.0f);
    std::shared_ptr<SlotOccupierInstance> built;
    // A first start has no buildings, so the occupied slot found here is the bought one; the
    // single status in the record below confirms it.
    for (const auto& slot : manager->GetPlayer().Slots()) {
        if (slot->Occupier()) built = slot->Occupier();
    }
    ASSERT_TRUE(built);
    EXPECT_EQ(built->Status(), SlotOccupierStatus::UnderConstrcution);

    // The pause handler is called directly to have the game write its record, which is then read
    // back from the preferences as a later start would read it.
    manager->OnApplicationPause(true);
    const auto record = SavingItems::FromJson(PlayerPrefs::GetString(SavingItems::KEY));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->OccuipersStatus.size(), 1u);
    EXPECT_EQ(std::get<0>(record->OccuipersStatus[0]), "Watchtower");
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(BaseScreenTest, ASelectionOutsideThePlacementControlsCancelsThePlacementUnpaid) {
    ASSERT_TRUE(WaitForBase()) << Errors();
    GameManager* manager = GameManager::Instance();
    const float goldBefore = manager->GetPlayer().Economy().ResourcesTuple()[0].Amount;
    // The flow starts from the model itself, skipping the menu, because only the cancelling
    // matters here.
    manager->StartOccupierPlacementFlow(Resources::Load<SlotOccupierModel>("Buildings/Watchtower"));
    StepFrames(2);
    ASSERT_TRUE(manager->IsPlacing());
    // The build button lies outside the approve and cancel pair, so selecting it counts as turning
    // away from the placement.
    EventSystem::Current()->SetSelectedGameObject(GameObject::Find("HUD/MainUI/BuildBTN"));
    StepFrames(2);
    EXPECT_FALSE(manager->IsPlacing());
    for (const auto& slot : manager->GetPlayer().Slots()) EXPECT_FALSE(slot->Occupier()) << "nothing is built";
    EXPECT_EQ(manager->GetPlayer().Economy().ResourcesTuple()[0].Amount, goldBefore);
}

}  // namespace
