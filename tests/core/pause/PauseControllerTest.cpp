/*
 * Drives a PauseController through its lock handles and checks the global time scale that results.
 * Pause gives a lock whose effect is eased, PauseImmediate one that acts at once, and BlockPause
 * one that keeps the game running over both. A lock counts until its handle is disposed, and the
 * controller works out the applied state from the locks still held. Eases advance only as a test
 * steps engine frames. Focus loss, application pause and the social SDK's hide request enter as
 * further sources, and a hidden game overrides even a block.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/pause/AutoPauseComponent.h"
#include "core/pause/PauseController.h"
#include "core/analytics/SocialAnalytics.h"
#include "platform/sdk/Sdks.h"
#include "support/EngineFixture.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class PauseControllerTest : public EngineFixture {
protected:
    PauseControllerTest() {
        // The time scale is global and several tests end with it at 0, so it is set to a known
        // value before the controller exists.
        Time::SetTimeScale(1.0f);
        controller = GameObject::Create("Pause")->AddComponent<PauseController>();
    }
    float Scale() const { return Time::TimeScale(); }
    bool Paused() const { return controller->Paused().Value(); }

    PauseController* controller;
};

TEST_F(PauseControllerTest, CreationLeavesTheGameRunning) {
    // Set to 0 while the first controller lives: a duplicate that reset the scale on creation
    // would show up as 1.
    Time::SetTimeScale(0.0f);
    GameObject::Create("Other")->AddComponent<PauseController>();
    EXPECT_EQ(Scale(), 0.0f) << "a duplicate controller does not touch the time scale";
    // Only once the first controller is gone does a new one take over and put the scale back from
    // 0 to 1.
    Object::DestroyImmediate(controller->GetGameObject());
    PauseController* fresh = GameObject::Create("Fresh")->AddComponent<PauseController>();
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(fresh->Paused().Value());
}

TEST_F(PauseControllerTest, NormalPauseEasesDownInHalfASecondAndUpInTwo) {
    Lock pause = controller->Pause();
    EXPECT_TRUE(Paused()) << "the state is applied at once";
    EXPECT_EQ(Scale(), 1.0f);
    // The ease runs at 2 per second, so 0.25 s takes the scale from 1 to 0.5. The tolerance allows
    // for whole frames; the end value is exact.
    StepSeconds(0.25);
    EXPECT_NEAR(Scale(), 0.5f, 0.02f);
    StepSeconds(0.25);
    EXPECT_EQ(Scale(), 0.0f);

    pause.Dispose();
    EXPECT_FALSE(Paused());
    // Resuming runs at 0.5 per second: one second gives 0.5, two give 1.
    StepSeconds(1.0);
    EXPECT_NEAR(Scale(), 0.5f, 0.02f);
    StepSeconds(1.0);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(controller->IsTransitioning());
}

TEST_F(PauseControllerTest, ResumeFromHalfwayTakesProportionallyLess) {
    Lock pause = controller->Pause();
    StepSeconds(0.25);
    ASSERT_NEAR(Scale(), 0.5f, 0.02f);
    pause.Dispose();
    // The speed is fixed and not the duration: 0.5 + 0.5 s * 0.5 per second = 0.75, and another
    // half second reaches 1.
    StepSeconds(0.5);
    EXPECT_NEAR(Scale(), 0.75f, 0.03f);
    StepSeconds(0.5);
    EXPECT_EQ(Scale(), 1.0f) << "0.5 to 1 at 0.5 per second is one second";
}

TEST_F(PauseControllerTest, ImmediateLockOverNormalLock) {
    Lock pause = controller->Pause();
    Lock immediate = controller->PauseImmediate();
    EXPECT_EQ(Scale(), 0.0f) << "at once, the running ease stops";
    StepFrames(3);
    EXPECT_EQ(Scale(), 0.0f);

    immediate.Dispose();
    EXPECT_TRUE(Paused());
    StepSeconds(0.5);
    EXPECT_EQ(Scale(), 0.0f) << "still paused under the normal lock, no transition";

    // The normal lock is the last to go, so the resume is eased. When an immediate lock is
    // released last, as in the next test, the scale jumps back at once.
    pause.Dispose();
    StepSeconds(1.0);
    EXPECT_NEAR(Scale(), 0.5f, 0.02f);
    StepSeconds(1.0);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(PauseControllerTest, ImmediatePauseAloneIsSetAndReleasedAtOnce) {
    Lock immediate = controller->PauseImmediate();
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(Paused());
    immediate.Dispose();
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(Paused());
}

TEST_F(PauseControllerTest, EveryHandleMustBeReleased) {
    Lock a = controller->PauseImmediate();
    Lock b = controller->PauseImmediate();
    a.Dispose();
    // Disposing a handle again must not count as a second release; otherwise the lock of `b` would
    // be lost and the game would resume here.
    a.Dispose();
    EXPECT_EQ(Scale(), 0.0f) << "one of two released, twice, changes nothing";
    EXPECT_TRUE(controller->ShouldBePaused());
    b.Dispose();
    EXPECT_EQ(Scale(), 1.0f);

    Lock n1 = controller->Pause();
    Lock n2 = controller->Pause();
    StepSeconds(0.5);
    n1.Dispose();
    // Two seconds would suffice for a full ease up from 0, so a scale still at 0 shows that no
    // ease was started while `n2` is held.
    StepSeconds(2.0);
    EXPECT_EQ(Scale(), 0.0f);
    n2.Dispose();
    StepSeconds(2.0);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(PauseControllerTest, FocusAndApplicationPauseTakeImmediatePauses) {
    Engine().SendApplicationFocus(false);
    EXPECT_EQ(Scale(), 0.0f);
    Engine().SendApplicationFocus(true);
    EXPECT_EQ(Scale(), 1.0f);

    // A second loss replaces the held handle, which releases: one gain still resumes.
    controller->OnApplicationFocus(false);
    controller->OnApplicationFocus(false);
    controller->OnApplicationFocus(true);
    EXPECT_EQ(Scale(), 1.0f);

    Engine().SendApplicationPause(true);
    EXPECT_EQ(Scale(), 0.0f);
    Engine().SendApplicationPause(false);
    EXPECT_EQ(Scale(), 1.0f);

    controller->SetPauseOnFocusLost(false);
    controller->OnApplicationFocus(false);
    EXPECT_EQ(Scale(), 1.0f) << "switched off";
}

TEST_F(PauseControllerTest, BlockResumesAtOnceRefusesPausesAndRepausesOnRelease) {
    Lock pause = controller->Pause();
    // After 0.1 s the scale is near 0.8, so the block has a running ease to interrupt and its jump
    // to 1 can be seen.
    StepSeconds(0.1);
    Lock block = controller->BlockPause();
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(Paused());
    StepSeconds(0.5);
    EXPECT_EQ(Scale(), 1.0f) << "the interrupted ease does not drive the time scale down under the block";

    // A pause can be requested under a block but has no effect there. It is released before the
    // block, so it plays no part in the pause that follows.
    Lock immediate = controller->PauseImmediate();
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(Paused());
    immediate.Dispose();

    block.Dispose();
    EXPECT_TRUE(Paused()) << "the normal lock is still held";
    EXPECT_EQ(Scale(), 1.0f) << "eased";
    StepSeconds(0.5);
    EXPECT_EQ(Scale(), 0.0f);

    // The normal lock is still held and the scale is 0. This time an immediate lock is added under
    // the block, so the end of the block drops the scale without an ease.
    block = controller->BlockPause();
    immediate = controller->PauseImmediate();
    block.Dispose();
    EXPECT_EQ(Scale(), 0.0f) << "immediately when an immediate lock is held";
}

TEST_F(PauseControllerTest, AfterQuitNothingChanges) {
    Lock pause = controller->PauseImmediate();
    // Quitting freezes the controller with the scale at 0. A release, a block or a focus gain that
    // still had an effect would show up as 1.
    controller->OnApplicationQuit();
    pause.Dispose();
    EXPECT_EQ(Scale(), 0.0f);
    Lock block = controller->BlockPause();
    EXPECT_EQ(Scale(), 0.0f);
    controller->OnApplicationFocus(true);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(PauseControllerTest, ZeroTransitionTimeIsImmediate) {
    controller->SetPauseInTransitionTime(0.0f);
    Lock pause = controller->Pause();
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(controller->IsTransitioning());
}

TEST_F(PauseControllerTest, TransitionTimeTable) {
    struct Case {
        float scale, target, speed, expected;
    };
    // The time is the distance divided by the speed, for example 0.5 to 1 at 0.5 per second is 1
    // s. Zero and negative speeds give 0, which means immediate, and so does the smallest positive
    // float, because 1 divided by it overflows to infinity.
    const Case cases[] = {
        {1, 0, 2, 0.5f},
        {0, 1, 0.5f, 2},
        {0.5f, 1, 0.5f, 1},
        {1, 1, 2, 0},
        {1, 0, 0, 0},
        {1, 0, std::numeric_limits<float>::denorm_min(), 0},
        {1, 0, -3, 0},
    };
    for (const Case& c : cases) {
        // TransitionTime is static and takes its starting point from the current time scale, so
        // that has to be set first.
        Time::SetTimeScale(c.scale);
        EXPECT_FLOAT_EQ(PauseController::TransitionTime(c.target, c.speed), c.expected)
            << c.scale << " -> " << c.target << " at " << c.speed;
    }
}

TEST_F(PauseControllerTest, PausedStreamFollowsTheAppliedState) {
    std::vector<bool> seen;
    // Subscribing delivers the current value at once, hence the leading false. The second lock and
    // the release of the first do not change the applied state and emit nothing.
    auto sub = controller->Paused().Subscribe([&](bool p) { seen.push_back(p); });
    Lock a = controller->Pause();
    Lock b = controller->PauseImmediate();
    a.Dispose();
    b.Dispose();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(PauseControllerTest, AutoPauseComponentHoldsAPauseWhileEnabled) {
    GameObject* dialog = GameObject::Create("Dialog");
    // The object is inactive while the component is added, so the kind of pause is chosen before
    // enabling the component takes the lock.
    dialog->SetActive(false);
    auto* autoPause = dialog->AddComponent<AutoPauseComponent>();
    autoPause->SetPauseImmediately(true);
    dialog->SetActive(true);
    EXPECT_EQ(Scale(), 0.0f);
    dialog->SetActive(false);
    EXPECT_EQ(Scale(), 1.0f);
}

// Adds the social SDK to the pause fixture. The base constructor runs first, so the controller
// already exists when SocialAnalytics is created. The SDK and the hide handler are static state,
// so the destructor puts both back.
class SocialHideTest : public PauseControllerTest {
protected:
    SocialHideTest() {
        sdk = std::make_shared<LocalSocialSdk>();
        Sdks::SetSocial(sdk);
        GameObject::Create("Social")->AddComponent<SocialAnalytics>();
    }
    ~SocialHideTest() override {
        Sdks::ResetToStandIns();
        SocialAnalytics::SetHideGameHandler(nullptr);
    }
    std::shared_ptr<LocalSocialSdk> sdk;
};

TEST_F(SocialHideTest, HidingPausesAndShowingResumesOnlyItsOwnPause) {
    // The argument tells whether the game is shown: false hides it, true shows it again.
    ASSERT_TRUE(sdk->TriggerHideGame(false));
    EXPECT_EQ(Scale(), 0.0f);
    sdk->TriggerHideGame(true);
    EXPECT_EQ(Scale(), 1.0f);

    Lock menu = controller->PauseImmediate();
    sdk->TriggerHideGame(false);
    sdk->TriggerHideGame(true);
    EXPECT_EQ(Scale(), 0.0f) << "showing the game keeps a pause that something else holds";
    EXPECT_TRUE(Paused());
    menu.Dispose();
    EXPECT_EQ(Scale(), 1.0f);

    sdk->TriggerHideGame(true);
    EXPECT_EQ(Scale(), 1.0f) << "a show without a hide is harmless";
}

TEST_F(SocialHideTest, HiddenGameStandsStillWhateverHoldsOrBlocksAPause) {
    // Under a block.
    Lock block = controller->BlockPause();
    sdk->TriggerHideGame(false);
    EXPECT_EQ(Scale(), 0.0f) << "a block does not keep a hidden game running";
    Lock second = controller->BlockPause();
    EXPECT_EQ(Scale(), 0.0f) << "taking a block while hidden does not resume";
    sdk->TriggerHideGame(true);
    EXPECT_EQ(Scale(), 1.0f) << "shown under a block: the block's running state";
    second.Dispose();
    block.Dispose();

    // During a resume ease.
    Lock pause = controller->Pause();
    // Half a second eases down to 0. Half a second of resuming then brings the scale to about
    // 0.25, so the hide below falls in the middle of an ease.
    StepSeconds(0.5);
    pause.Dispose();
    StepSeconds(0.5);
    ASSERT_GT(Scale(), 0.0f);
    sdk->TriggerHideGame(false);
    EXPECT_EQ(Scale(), 0.0f);
    StepSeconds(1.0);
    EXPECT_EQ(Scale(), 0.0f) << "the interrupted ease does not go on while hidden";
    sdk->TriggerHideGame(true);
    EXPECT_EQ(Scale(), 1.0f);

    // A normal pause held while hidden stays in force when shown.
    pause = controller->Pause();
    sdk->TriggerHideGame(false);
    sdk->TriggerHideGame(true);
    // One second is longer than the full ease down of 0.5 s, so the scale is 0 by then even if
    // showing the game left it at 1.
    StepSeconds(1.0);
    EXPECT_EQ(Scale(), 0.0f);
    pause.Dispose();
}

TEST_F(SocialHideTest, AfterQuitShowingResumesNothing) {
    sdk->TriggerHideGame(false);
    controller->OnApplicationQuit();
    sdk->TriggerHideGame(true);
    EXPECT_EQ(Scale(), 0.0f);
    sdk->TriggerHideGame(false);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(SocialHideTest, WithoutTheControllerTheDefaultHandlerIsBack) {
    // With the controller gone, its hide handler must not stay behind; the scale changes below
    // come from the default handler alone.
    Object::DestroyImmediate(controller->GetGameObject());
    sdk->TriggerHideGame(false);
    EXPECT_EQ(Scale(), 0.0f);
    sdk->TriggerHideGame(true);
    EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
