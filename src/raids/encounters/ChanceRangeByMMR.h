#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// From FromMMR on (inclusive): how many raids pass between two triggers of an encounter.
struct ChanceRangeByMMR {
    int FromMMR = 0;
    int MinNumberOfGamesPerTrigger = 1;
    int MaxNumberOfGamesPerTrigger = 3;

    int AverageNumberOfGamesPerTrigger() const { return (MinNumberOfGamesPerTrigger + MaxNumberOfGamesPerTrigger) / 2; }
    int RangeSize() const;
    // 0 below the minimum, 1 above the maximum, 1 / RangeSize up to the average, then rising
    // linearly to 1 at the maximum; 0 for a range narrower than one raid.
    float GetChanceByGamesWithoutTrigger(int games) const;
};
QUILLON_FIELDS_OF(ChanceRangeByMMR, FromMMR, MinNumberOfGamesPerTrigger, MaxNumberOfGamesPerTrigger)

}  // namespace quillon
