#pragma once

#include "platform/content/ContentFields.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/MathTypes.h"

namespace quillon {

// A reward row: near this progression, gold in MinMax (before scaling), the position inside the
// range weighted by Chance.
struct ProgressionStep {
    float Progression = 0;
    platform::Vector2 MinMax{0, 0};
    platform::AnimationCurve Chance;
};

QUILLON_FIELDS_OF(ProgressionStep, Progression, MinMax, Chance)

}  // namespace quillon
