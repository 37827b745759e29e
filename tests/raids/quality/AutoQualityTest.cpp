/*
 * Drives AutoQuality and FpsRecording with simulated frames of a chosen length and checks when the
 * quality level changes and how frame rates are summarised. Run steps the clock and calls
 * CheckQuality after every frame, as a running fight would. The quality level is global, so the
 * AutoQuality tests set their own starting level first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rendering/QualitySettings.h"
#include "raids/quality/AutoQuality.h"
#include "raids/quality/FpsRecording.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::QualitySettings;

class AutoQualityTest : public EngineFixture {
protected:
    // `seconds` of frames at `fps`, checking the quality every frame.
    void Run(AutoQuality& quality, double seconds, double fps) {
        // Adding 0.5 rounds to the nearest frame; a product such as 6.9 x 90 may fall just under
        // 621 and would otherwise lose a frame.
        const int frames = static_cast<int>(seconds * fps + 0.5);
        for (int i = 0; i < frames; ++i) {
            StepFrames(1, 1.0 / fps);
            quality.CheckQuality();
        }
    }
};

TEST_F(AutoQualityTest, TheFirstCheckComesAfterTheDelayAndOnePeriodThenTheStablePeriod) {
    QualitySettings::SetQualityLevel(2);
    AutoQuality quality;
    quality.Init();
    const double start = quality.Init_Time;
    Run(quality, 6.9, 90);
    // Last_Check_Time starts 5 s ahead, and the first period is 2 s, so the check is due at 7 s:
    // not yet at 6.9 s, done by 7.1 s.
    EXPECT_DOUBLE_EQ(quality.Last_Check_Time, start + 5);  // no check yet
    Run(quality, 0.2, 90);
    EXPECT_NEAR(quality.Current_FPS, 90, 1);  // the frames of the 2 s before
    EXPECT_FLOAT_EQ(quality.Currently_CheckEvery, 30);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

TEST_F(AutoQualityTest, ASlowFightStepsDownOncePerCheckUntilTheLowestLevel) {
    QualitySettings::SetQualityLevel(2);
    AutoQuality quality;
    quality.StayOnTheMostUsedQualitySettingsAfter = 0;
    quality.Init();
    std::vector<int> levels;
    for (int check = 0; check < 4; ++check) {
        // The first run covers the 5 s delay plus a 2 s period, the later ones a single period,
        // each with a small margin so that exactly one check falls in it.
        Run(quality, check == 0 ? 7.05 : 2.1, 60);
        levels.push_back(QualitySettings::GetQualityLevel());
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_FALSE(quality.ItsTimeToSkipFrames_ToLetTheNewQualityApply);  // nothing changed at the lowest
}

TEST_F(AutoQualityTest, SettlingPicksTheMostUsedLevelAndTheLowerOneOnATie) {
    struct Case {
        std::vector<int> counts;
        int settled;
    };
    for (const Case& c : std::vector<Case>{{{1, 2, 4, 0, 0, 0}, 2}, {{0, 3, 3, 0, 0, 0}, 1}}) {
        // Level 5 has a count of 0 in both cases, so the settled level must come from the counts,
        // whose index is the quality level.
        QualitySettings::SetQualityLevel(5);
        AutoQuality quality;
        quality.Init();
        quality.SaveHowManyTimesTheCurrentQualityWasUsed_Array = c.counts;
        quality.StayOnTheMostUsedQualitySettings();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.settled);
        EXPECT_FALSE(quality.enabled);
    }
}

TEST_F(AutoQualityTest, AFightSettlesOnItsMostUsedLevelAfterTwoMinutes) {
    QualitySettings::SetQualityLevel(3);
    AutoQuality quality;
    quality.Init();
    Run(quality, 121, 90);
    EXPECT_FALSE(quality.enabled);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_GT(quality.SaveHowManyTimesTheCurrentQualityWasUsed_Array[3], 0);
}

TEST_F(AutoQualityTest, TheRecordingKeepsTheFastestSamplesInDescendingOrder) {
    FpsRecording recording(3);
    for (double fps : {30.0, 60.0, 45.0, 20.0, 90.0}) {
        StepFrames(1, 1.0 / fps);
        recording.AddSnapShot();
    }
    // Full at three: 20 is dropped, 90 replaces the largest.
    const std::vector<float>& s = recording.SnapShots();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_NEAR(s[0], 90, 0.5);
    EXPECT_NEAR(s[1], 45, 0.5);
    EXPECT_NEAR(s[2], 30, 0.5);
    // Counts every frame recorded, including the dropped 20, not the three samples held.
    EXPECT_EQ(recording.ElapsedFrames(), 5);
    // Despite its name this is the mean of the held samples, 55 here, not the smallest one.
    EXPECT_NEAR(recording.MinFPS(), (90 + 45 + 30) / 3.0, 0.5);
    EXPECT_EQ(recording.Min10Percentage(), 0);  // a tenth of 5 frames rounds half to even: none
}

TEST_F(AutoQualityTest, TheTopTenthAveragesTheLargestSamples) {
    FpsRecording sampled(300);
    for (int i = 0; i < 20; ++i) {
        StepFrames(1, i < 18 ? 1.0 / 50 : 1.0 / 100);
        sampled.AddSnapShot();
    }
    EXPECT_NEAR(sampled.Min10Percentage(), 100, 0.5);  // 2 frames of 20
    // Frames divided by total time: 20 / 0.38 s is about 52.6, where a plain mean of the samples
    // would give 55.
    EXPECT_NEAR(sampled.AvgFPS(), 20 / (18 / 50.0 + 2 / 100.0), 0.5);
}

TEST_F(AutoQualityTest, AFrameOfNoDurationGivesNoSample) {
    FpsRecording recording(10);
    StepFrames(1, 0.0);
    recording.AddSnapShot();
    EXPECT_TRUE(recording.SnapShots().empty());
}

}  // namespace
}  // namespace quillon::testing
