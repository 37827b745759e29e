#pragma once

#include "platform/content/ContentFields.h"
#include "shared/NumericSteps.h"

namespace quillon {

// From MinMMR (inclusive): how many difficulty steps a win or loss streak adds.
struct WinStreakSetting {
    float MinMMR = 0;
    NumericSteps PositiveStreakSteps;
    NumericSteps NegativeStreakSteps;
};

QUILLON_FIELDS_OF(WinStreakSetting, MinMMR, PositiveStreakSteps, NegativeStreakSteps)

}  // namespace quillon
