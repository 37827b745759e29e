#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/DOTween.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class TweenEndTest : public EngineFixture {};

// Frames of 1/60 s summed in floats fall a hair short of a length they should reach; the tween
// still ends on the frame that reaches it, and not a frame earlier.
TEST_F(TweenEndTest, ATweenEndsOnTheFrameWhoseStepsSumToItsLength) {
    struct Case {
        float duration;
        int frames;
    };
    const Case cases[] = {
        {0.5f, 30},
        {1.0f, 60},
        {1.0000001f, 60},  // a length of 1 s reached through float arithmetic
        {2.0f, 120},
        {1.0f / 3.0f, 20},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        int completions = 0;
        Tween tween = DOTween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, c.duration)
                          .SetEase(Ease::Linear)
                          .OnComplete([&] { ++completions; });
        StepFrames(c.frames - 1);
        EXPECT_EQ(completions, 0) << c.duration << " s after " << c.frames - 1 << " frames";
        EXPECT_LT(value, 1.0f) << c.duration;
        StepFrames(1);
        EXPECT_EQ(completions, 1) << c.duration << " s after " << c.frames << " frames";
        EXPECT_EQ(value, 1.0f) << c.duration;
    }
}

}  // namespace
