/*
 * Steers the rendering quality level by measured frame rate. Init must run first; after that
 * CheckQuality, meant to be called once per frame, counts frames, compares their average rate with
 * the target band and moves the level down or up. When a settling time is configured, each check
 * also tallies the level in use, and at that time the most used level is applied and checking
 * stops until the next Init.
 */
#include "raids/quality/AutoQuality.h"

#include <algorithm>

#include "platform/loop/Time.h"
#include "platform/rendering/QualitySettings.h"

namespace quillon {

using platform::QualitySettings;
using platform::Time;

void AutoQuality::Init() {
    enabled = true;
    Init_Time = Time::UnscaledTimeAsDouble();
    Currently_CheckEvery = AtStart_CheckEvery;
    // Lies in the future on purpose: the first measuring interval starts when the delay ends, as
    // does the frame count.
    Last_Check_Time = Init_Time + DelayBeforeStarting;
    ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
    CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
    Frames_Since_Last_Check = 0;
    StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = StayOnTheMostUsedQualitySettingsAfter > 0;
    if (StayOnTheMostUsedQualitySettingsAfterTheTimeBelow) {
        SaveHowManyTimesTheCurrentQualityWasUsed_Array.assign(static_cast<std::size_t>(QualitySettings::LevelCount()), 0);
    }
}

double AutoQuality::TimeSinceInit() const { return Time::UnscaledTimeAsDouble() - Init_Time; }

double AutoQuality::TimeSinceLastCheck() const { return Time::UnscaledTimeAsDouble() - Last_Check_Time; }

void AutoQuality::CheckQuality() {
    if (!enabled || TimeSinceInit() <= DelayBeforeStarting) return;
    if (ItsTimeToSkipFrames_ToLetTheNewQualityApply) {
        // Counts before comparing, so at least one call is skipped after a change, even with a
        // setting of 0.
        if (++CurrentFramesSkiped_AfterTheQualityHasChanged >= FramesToSkip_AfterTheQualityHasChanged) {
            ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
            CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
        }
        return;
    }
    ++Frames_Since_Last_Check;
    const double sinceCheck = TimeSinceLastCheck();
    // The second test guards the division when the interval is 0. For example, 120 frames in 2
    // seconds give 60 FPS.
    if (sinceCheck >= Currently_CheckEvery && sinceCheck > 0) {
        Current_FPS = static_cast<float>(Frames_Since_Last_Check / sinceCheck);
        Current_Quality = QualitySettings::GetQualityLevel();
        if (Current_FPS < TargetFPS_min) {
            QualitySettings::DecreaseLevel(ApplyExpensiveQualityChanges);
            // At the lowest level nothing changes, so there is no new quality to wait for.
            ItsTimeToSkipFrames_ToLetTheNewQualityApply = QualitySettings::GetQualityLevel() != Current_Quality;
        } else if (Current_FPS > TargetFPS_max) {
            QualitySettings::IncreaseLevel(ApplyExpensiveQualityChanges);
            ItsTimeToSkipFrames_ToLetTheNewQualityApply = QualitySettings::GetQualityLevel() != Current_Quality;
        } else {
            // The stable interval remains in force even if the rate later leaves the band; Init
            // restores the starting one.
            Currently_CheckEvery = Then_WhenItsStable_CheckEvery;
        }
        SaveCurrentQualitySettings();
        Frames_Since_Last_Check = 0;
        Last_Check_Time = Time::UnscaledTimeAsDouble();
    }
    if (StayOnTheMostUsedQualitySettingsAfterTheTimeBelow && TimeSinceInit() >= StayOnTheMostUsedQualitySettingsAfter) {
        StayOnTheMostUsedQualitySettings();
    }
}

void AutoQuality::SaveCurrentQualitySettings() {
    if (!StayOnTheMostUsedQualitySettingsAfterTheTimeBelow) return;
    const int level = QualitySettings::GetQualityLevel();
    if (level >= 0 && static_cast<std::size_t>(level) < SaveHowManyTimesTheCurrentQualityWasUsed_Array.size()) {
        ++SaveHowManyTimesTheCurrentQualityWasUsed_Array[static_cast<std::size_t>(level)];
    }
}

// If no check was tallied, all counts are 0 and level 0 is chosen.
void AutoQuality::StayOnTheMostUsedQualitySettings() {
    const auto& counts = SaveHowManyTimesTheCurrentQualityWasUsed_Array;
    if (!counts.empty()) {
        // max_element keeps the first of equal counts: the lowest level wins a tie.
        const int most = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
        if (most != QualitySettings::GetQualityLevel()) QualitySettings::SetQualityLevel(most, ApplyExpensiveQualityChanges);
    }
    enabled = false;
}

}  // namespace quillon
