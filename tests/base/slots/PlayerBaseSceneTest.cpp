/*
 * Loads the shipped player base without a display and checks how slots in the model meet slot
 * views in the scene. A Dungeon or DungeonBlockModel builds the slots first, and only the later
 * scene load gives them views. The tests therefore compare state before Load, after it, and after
 * an Unload and second Load. Buildings and characters join in because their views hang on the slot
 * views or on the content that was loaded. The fixture must set the content root and register the
 * scenes before a block can load.
 */
#include <gtest/gtest.h>

#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/characters/ItemInstance.h"
#include "base/slots/Dungeon.h"
#include "base/slots/SlotView.h"
#include "combat/world/Position.h"
#include "core/GameTypes.h"
#include "core/model/GameSettings.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/time/Clock.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::LogLevel;
using platform::Resources;

// The player's base block as the game ships it, loaded headless.
class PlayerBaseSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterGameTypes();
        // The root comes before the first Load, since names such as "GameSettings" are given
        // relative to it.
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        platform::SceneLoader::RegisterBuildScenes();
        settings = Resources::Load<GameSettings>("GameSettings");
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(settings->PlayerDungeon, nullptr);
    }
    // The settings pointer and the models reached through it come from Resources, so nothing may
    // use them after this.
    void TearDown() override { Resources::UnloadAll(); }

    // A failed ASSERT returns only from this helper, not from the test that called it, so the
    // caller's next lines still run.
    void LoadBlock(DungeonBlockInstance& block) {
        auto [operation, scene] = block.Load();
        ASSERT_NE(operation, nullptr);
        // Loading is asynchronous and advances with the frames. Ten frames are the limit, so a
        // load that never finishes fails the next check instead of hanging the test.
        for (int i = 0; i < 10 && !block.IsLoaded(); ++i) StepFrames(1);
        ASSERT_TRUE(block.IsLoaded());
    }

    platform::ScopedManualClock clock;
    GameSettings* settings = nullptr;
};

TEST_F(PlayerBaseSceneTest, EverySlotIsBoundToItsViewInOrderAndBuildingsStandOnThem) {
    auto dungeon = Dungeon::Create(settings->PlayerDungeon);
    DungeonBlockInstance& block = dungeon->Active();
    ASSERT_EQ(block.Slots().size(), 9u);
    // A restored building before the scene exists waits far away.
    auto* mine = Resources::Load<SlotOccupierModel>("Buildings/GoldMine");
    ASSERT_NE(mine, nullptr);
    auto building = mine->CreateInstance(block.Slots()[4].get());
    building->Construct();
    // Finishing construction gives the building a view although slot 4 has none yet, so the view
    // has nowhere to stand and is parked at FAR_POINT.
    building->ForceFinishConstruction();
    ASSERT_NE(building->View(), nullptr);
    EXPECT_EQ(building->View()->GetTransform()->Position(), SlotOccupierView::FAR_POINT);

    LoadBlock(block);
    // The index ties three things together: slot 3 must hold the view named "Slot3", and that view
    // must point back at slot 3. Views found in another scene order would fail here.
    for (std::size_t i = 0; i < block.Slots().size(); ++i) {
        SlotView* view = block.Slots()[i]->View();
        ASSERT_NE(view, nullptr) << i;
        EXPECT_EQ(view->GetGameObject()->Name(), "Slot" + std::to_string(i));
        EXPECT_EQ(view->Slot, block.Slots()[i].get());
    }
    EXPECT_EQ(block.PlayerSpawnPoints().size(), 2u);
    // The parked building is not moved by the load itself in this check; it is given two frames to
    // find its slot's view.
    StepFrames(2);
    SlotView* hosting = block.Slots()[4]->View();
    EXPECT_EQ(building->View()->GetTransform()->Parent(), hosting->GetTransform());
    // The parent is the slot view's own transform, but the position is that of its TopPositioner,
    // so both have to be checked.
    EXPECT_EQ(building->View()->GetTransform()->Position(), hosting->TopPositioner->Position());
    EXPECT_EQ(block.Slots()[4]->Status(), SlotStatus::Occupied);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(PlayerBaseSceneTest, AViewCountThatDoesNotMatchBindsNothing) {
    DungeonBlockModel wrong;
    wrong.SetName("WrongBase");
    wrong.ScenePath = settings->PlayerDungeon->ScenePath;
    // The scene is the one whose nine views the first test binds, so asking for five forces a
    // mismatch of 9 against 5.
    wrong.NumberOfSlots = 5;
    auto block = wrong.CreateInstance();
    LoadBlock(*block);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error,
                                "The number of slot views in Dungeon (PlayerBase) do not match the number of slots associated "
                                "with the DungeonBlockModel (WrongBase). Please assign the correct numnber to NumberOfSlots."));
    // Binding is all or nothing: even the first five slots, which could have had a view each, stay
    // without one, and no spawn points are taken over.
    for (const auto& slot : block->Slots()) EXPECT_EQ(slot->View(), nullptr);
    EXPECT_TRUE(block->PlayerSpawnPoints().empty());
}

TEST_F(PlayerBaseSceneTest, UnloadingAndLoadingAgainBindsFreshViewsAndRebuildsBuildingViews) {
    auto dungeon = Dungeon::Create(settings->PlayerDungeon);
    DungeonBlockInstance& block = dungeon->Active();
    LoadBlock(block);
    // The slot is opened before the armory is created on it, as slots start out Locked.
    block.Slots()[0]->Open();
    auto building = Resources::Load<SlotOccupierModel>("Buildings/Armory")->CreateInstance(block.Slots()[0].get());
    SlotOccupierView* first = building->View();
    ASSERT_NE(first, nullptr);

    auto [operation, scene] = block.Unload();
    ASSERT_NE(operation, nullptr);
    // Unload hands back its own operation to wait for, again with a limit of ten frames. The views
    // must not be checked before it is done.
    for (int i = 0; i < 10 && !operation->IsDone(); ++i) StepFrames(1);
    EXPECT_EQ(block.Slots()[0]->View(), nullptr) << "the views went with the scene";
    LoadBlock(block);
    StepFrames(1);
    ASSERT_NE(block.Slots()[0]->View(), nullptr);
    // The view is asked for anew, because the pointer in first belongs to the scene that was
    // unloaded.
    SlotOccupierView* again = building->View();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTransform()->Parent(), block.Slots()[0]->View()->GetTransform());
}

TEST_F(PlayerBaseSceneTest, EveryStartingCharacterGetsAPlayerViewWithItsItemInHand) {
    for (CharacterModel* model : settings->StartingCharacters) {
        ASSERT_NE(model, nullptr);
        // Creating the instance as a Player is enough to give it a view and its starting item; no
        // block scene is loaded here.
        auto character = model->CreateInstance(CharacterType::Player);
        ASSERT_NE(character->View(), nullptr) << model->Name;
        ASSERT_EQ(character->Inventory->Items().size(), 1u) << model->Name;
        EXPECT_NE(character->Inventory->Items()[0]->View(), nullptr) << model->Name;
        EXPECT_EQ(character->ProgressionInstance->MaxLevel(), 3) << model->Name;
    }
    // (The hero templates also ask for the arena's input manager, which a bare world lacks.)
    EXPECT_FALSE(Logs().Contains(LogLevel::Error, "module set"));
    // Only particular messages are ruled out, not errors as such, so a new kind of load failure
    // needs its own line here.
    EXPECT_FALSE(Logs().Contains(LogLevel::Error, "view template"));
    EXPECT_FALSE(Logs().Contains(LogLevel::Error, "starting item"));
}

}  // namespace
}  // namespace quillon::testing
