/*
 * Turns the raids since an encounter last happened into its chance of happening now.
 */
#include "raids/encounters/ChanceRangeByMMR.h"

#include <algorithm>
#include <cstdlib>

namespace quillon {

int ChanceRangeByMMR::RangeSize() const { return std::abs(MaxNumberOfGamesPerTrigger - MinNumberOfGamesPerTrigger); }

float ChanceRangeByMMR::GetChanceByGamesWithoutTrigger(int games) const {
    if (games < MinNumberOfGamesPerTrigger) return 0;
    if (games > MaxNumberOfGamesPerTrigger) return 1;
    if (RangeSize() < 1) return 0;
    const float base = 1.0f / static_cast<float>(RangeSize());
    const int average = AverageNumberOfGamesPerTrigger();
    if (games <= average) return base;
    // The divisor is positive, since average < games <= maximum. For 2 to 6 raids, game 5 gives
    // 0.25 + 0.75 * 0.5 = 0.625.
    const float rise = static_cast<float>(games - average) / static_cast<float>(MaxNumberOfGamesPerTrigger - average);
    return base + (1 - base) * std::clamp(rise, 0.0f, 1.0f);
}

}  // namespace quillon
