#pragma once

#include <vector>

#include "platform/content/ContentFields.h"

namespace quillon {

// Steps the graphics quality level during a raid fight to keep the frame rate inside
// [TargetFPS_min, TargetFPS_max], checking often at first and rarely once the rate is inside the
// window, and after StayOnTheMostUsedQualitySettingsAfter seconds settles on the level used most.
// All timing is unscaled time.
struct AutoQuality {
    float TargetFPS_min = 75;
    float TargetFPS_max = 105;
    float DelayBeforeStarting = 5;
    float AtStart_CheckEvery = 2;
    float Then_WhenItsStable_CheckEvery = 30;
    // 0 or less: never settle.
    float StayOnTheMostUsedQualitySettingsAfter = 120;
    bool ApplyExpensiveQualityChanges = true;
    int FramesToSkip_AfterTheQualityHasChanged = 5;

    bool StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = false;
    std::vector<int> SaveHowManyTimesTheCurrentQualityWasUsed_Array;
    bool enabled = true;
    double Init_Time = 0;
    double Last_Check_Time = 0;
    int Frames_Since_Last_Check = 0;
    float Currently_CheckEvery = 0;
    float Current_FPS = 0;
    int Current_Quality = 0;
    bool ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
    int CurrentFramesSkiped_AfterTheQualityHasChanged = 0;

    // Starts a fight: checks begin DelayBeforeStarting seconds from now.
    void Init();
    // Once per fight frame.
    void CheckQuality();
    void SaveCurrentQualitySettings();
    // Sets the most used level (the lowest on ties) and stops checking for this fight.
    void StayOnTheMostUsedQualitySettings();
    double TimeSinceInit() const;
    double TimeSinceLastCheck() const;
};

QUILLON_FIELDS_OF(AutoQuality, TargetFPS_min, TargetFPS_max, DelayBeforeStarting, AtStart_CheckEvery,
                  Then_WhenItsStable_CheckEvery, StayOnTheMostUsedQualitySettingsAfter, ApplyExpensiveQualityChanges,
                  FramesToSkip_AfterTheQualityHasChanged)

}  // namespace quillon
