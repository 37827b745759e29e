/*
 * Checks how a building's view follows its instance: placement shading, the construction timer and
 * the events for a finished construction. The instance drives the view, so tests call Construct or
 * ForceFinishConstruction on the building and then look at the view's material, timer and event
 * counts. Frames are stepped where timers or game objects are removed. The second test destroys
 * the view during a construction and expects a replacement showing the same progress.
 */
#include <gtest/gtest.h>

#include "base/BaseTestSupport.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/buildings/UpgradeOccupierModel.h"
#include "base/slots/Slot.h"
#include "platform/content/Template.h"
#include "platform/rendering/Renderer.h"
#include "platform/time/Clock.h"
#include "platform/ui/graphics/TextLabel.h"
#include "ui/widgets/BuildingProgressTimerView.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::TimeSpan;

class SlotOccupierViewTest : public EngineFixture {
protected:
    // The content fixture is initialised before the body runs, so the view template is loaded with
    // that content in place.
    SlotOccupierViewTest() : content("views") {
        model = MakeDefinition<UpgradeOccupierModel>("Tower", {Level(&gold, 10, {{0, 30}})});
        model->ViewPrefab = platform::Resources::Load<platform::Template>("Views/TowerView");
        model->BeforePlacementShader = std::make_shared<platform::Material>("Ghost");
        slot = Slot::Create(nullptr, nullptr, SlotStatus::AvailableEmpty);
    }
    // Dereferences the view without a check, so the building must have one.
    platform::Renderer* Body(SlotOccupierInstance& building) {
        return building.View()->GetComponentInChildren<platform::Renderer>(true);
    }

    platform::ScopedManualClock clock;
    ScopedBaseFixture content;
    ResourceModel gold;
    std::unique_ptr<UpgradeOccupierModel> model;
    std::unique_ptr<Slot> slot;
};

TEST_F(SlotOccupierViewTest, PlacementShadesTheViewAndConstructionShowsTheTimer) {
    auto building = model->CreateInstance(slot.get());
    ASSERT_NE(building->View(), nullptr);
    EXPECT_EQ(building->View()->Data(), building);
    EXPECT_EQ(Body(*building)->GetSharedMaterial()->ShaderName(), "Ghost") << "FirstCreated is shaded";

    int during = 0, finish = 0, real = 0;
    // The listeners are added before Construct, because the during event is raised inside that
    // call.
    building->View()->DuringConstruction.AddListener([&during] { ++during; });
    building->View()->OnFinishConstruction.AddListener([&finish] { ++finish; });
    building->View()->OnFinishConstructionReal.AddListener([&real] { ++real; });
    building->Construct();
    EXPECT_EQ(Body(*building)->GetSharedMaterial(), nullptr) << "back to its own (default) material";
    EXPECT_EQ(during, 1);
    ASSERT_NE(building->View()->Timer(), nullptr);
    EXPECT_EQ(building->View()->Timer()->GetTransform()->Parent(), building->View()->TopPositioner.Get());
    // Made through the timer's own Create: it shows the building's name and its status.
    auto* timer = building->View()->Timer()->GetComponent<BuildingProgressTimerView>();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(timer->Name.Get(), nullptr);
    EXPECT_EQ(timer->Name->Text(), building->Name);
    // Gives the timer a frame in which it would log the error if it had been made some other way.
    StepFrames(1);
    EXPECT_FALSE(Logs().Contains(platform::LogLevel::Error, "without using the Create() method"));

    // Finished early: not "real".
    building->ForceFinishConstruction();
    // The general finish event fires for early and timed endings alike; the real one is reserved
    // for a wait that ran out.
    EXPECT_EQ(finish, 1);
    EXPECT_EQ(real, 0);
    // The timer is gone after one more frame, so the null check comes after the step.
    StepFrames(1);
    EXPECT_EQ(building->View()->Timer(), nullptr);

    // Run out: real as well.
    building->Construct();
    // One second past the 30 s build time.
    clock->Advance(TimeSpan::FromSeconds(31));
    StepFrames(2);
    // One early finish plus one timed finish make 2, of which one was real.
    EXPECT_EQ(finish, 2);
    EXPECT_EQ(real, 1);
}

TEST_F(SlotOccupierViewTest, ADestroyedViewIsMadeAgainWithThePendingConstruction) {
    auto building = model->CreateInstance(slot.get());
    building->Construct();
    // Destroys the view's game object but not the building, whose construction goes on.
    platform::Destroy(building->View()->GetGameObject());
    StepFrames(1);
    SlotOccupierView* again = building->View();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Timer(), nullptr) << "the construction is shown again";
    ASSERT_TRUE(again->ShownStatus());
    // An equal start means the new view continues the running construction instead of beginning a
    // fresh one.
    EXPECT_EQ(again->ShownStatus()->Start, building->TimeToBuild()->Start);
}

}  // namespace
}  // namespace quillon::testing
