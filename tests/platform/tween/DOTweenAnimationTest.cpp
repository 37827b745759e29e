/*
 * Drives a tween component through the fixture's stepped frames and checks what it moved or faded
 * and how often it completed. The tests get their object from Make, which sets shared defaults and
 * then applies the test's own changes while the object is still being created. After that a test
 * steps time, calls the playback methods and compares the transform or alpha with values worked
 * out from the one second linear run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/object/Transform.h"
#include "platform/tween/DOTweenAnimation.h"
#include "platform/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class DOTweenAnimationTest : public EngineFixture {
protected:
    // An object with an animation set up by `setUp` before it wakes, as content does.
    DOTweenAnimation* Make(const std::function<void(GameObject&, DOTweenAnimation&)>& setUp) {
        // setUp runs last in the callback, so a test can override any default above it, as the
        // fade test does with AnimationType.
        GameObject* go = Instantiate([&](GameObject& g) {
            g.SetName("Card");
            auto* anim = g.AddComponent<DOTweenAnimation>();
            anim->Duration = 1.0f;
            anim->EaseType = Ease::Linear;
            anim->EndValueV3 = {0, 4, 0};
            // The listener writes to the fixture, not to the object, so the count can still be
            // read after the object is destroyed.
            anim->OnComplete.AddListener([this] { ++completions_; });
            setUp(g, *anim);
        });
        return go->GetComponent<DOTweenAnimation>();
    }
    float Y(DOTweenAnimation* a) const { return a->GetTransform()->Position().y; }

    int completions_ = 0;
};

TEST_F(DOTweenAnimationTest, AnAutoPlayedMoveRunsOnceAndRaisesItsCompletion) {
    DOTweenAnimation* anim = Make([](GameObject&, DOTweenAnimation&) {});
    // Half of a linear one second move to 4 gives 2. One frame of 1/60 s moves about 0.07, so the
    // tolerance of 0.1 forgives a frame either way.
    StepSeconds(0.5);
    EXPECT_NEAR(Y(anim), 2.0f, 0.1f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Y(anim), 4.0f);
    EXPECT_EQ(completions_, 1);
    EXPECT_FALSE(anim->GetTween().IsActive()) << "killed at its end";
    anim->DORestart();
    // Longer than the whole animation, so a revived tween would have raised a second completion.
    StepSeconds(1.2);
    EXPECT_EQ(completions_, 1) << "a killed tween does not come back";
}

// The row animation: waits at its start, plays forward on demand and replays from the start.
TEST_F(DOTweenAnimationTest, AKeptAnimationWaitsPlaysForwardAndRestarts) {
    DOTweenAnimation* anim = Make([](GameObject&, DOTweenAnimation& a) {
        a.AutoPlay = false;
        a.AutoKill = false;
        a.IsRelative = true;
    });
    // Moved after the component woke but before it plays. The later end at 1 + 4 = 5 shows that
    // the relative move counts from this position.
    anim->GetTransform()->SetPosition({0, 1, 0});
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Y(anim), 1.0f) << "not played yet";
    EXPECT_EQ(completions_, 0);

    anim->DOPlayForward();
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Y(anim), 5.0f) << "relative: 4 above where it started";
    EXPECT_EQ(completions_, 1);
    EXPECT_TRUE(anim->GetTween().IsActive()) << "kept for replays";

    anim->DORestart();
    EXPECT_NEAR(Y(anim), 1.0f, 1e-4f) << "back at the start at once";
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Y(anim), 5.0f);
    EXPECT_EQ(completions_, 2);

    anim->DORewind();
    EXPECT_NEAR(Y(anim), 1.0f, 1e-4f);
    StepSeconds(0.5);
    EXPECT_NEAR(Y(anim), 1.0f, 1e-4f) << "rewound means paused";
}

TEST_F(DOTweenAnimationTest, AFadeFromTheEndValueOnACanvasGroupWithDelay) {
    DOTweenAnimation* anim = Make([](GameObject& g, DOTweenAnimation& a) {
        g.AddComponent<CanvasGroup>();
        a.AnimationType = DOTweenAnimationType::Fade;
        a.EndValueFloat = 0.0f;
        a.IsFrom = true;
        a.Delay = 0.5f;
    });
    auto* group = anim->GetGameObject()->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f) << "from: jumps to the end value first";
    // Delay takes the first 0.5 s and the fade is then half way from 0 back to the original 1,
    // which gives 0.5.
    StepSeconds(1.0);
    EXPECT_NEAR(group->Alpha, 0.5f, 0.05f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_EQ(completions_, 1);
}

TEST_F(DOTweenAnimationTest, AnAnimationWithoutItsTargetIsReportedAndInert) {
    // Make adds no Image, so there is nothing to fill.
    DOTweenAnimation* anim = Make([](GameObject&, DOTweenAnimation& a) { a.AnimationType = DOTweenAnimationType::Fill; });
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "DOTweenAnimation on 'Card': a Fill animation needs an Image on the object"));
    anim->DOPlay();
    anim->DORestart();
    StepSeconds(1.1);
    EXPECT_EQ(completions_, 0);
}

TEST_F(DOTweenAnimationTest, DestroyingTheObjectKillsTheTween) {
    DOTweenAnimation* anim = Make([](GameObject&, DOTweenAnimation&) {});
    StepSeconds(0.2);
    Destroy(anim->GetGameObject());
    // Together with the 0.2 s before, this passes the point where a surviving tween would have
    // completed.
    StepSeconds(1.0);
    EXPECT_EQ(completions_, 0);
}

}  // namespace
