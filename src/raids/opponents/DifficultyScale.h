#pragma once

#include "platform/content/ContentFields.h"
#include "raids/opponents/Difficulty.h"

namespace quillon {

// A value by difficulty: the chance of each barracks upgrade level, or a reward multiplier.
struct DifficultyScale {
    quillon::Difficulty Difficulty = Difficulty::Medium;
    float Scale = 1;
};

QUILLON_FIELDS_OF(DifficultyScale, Difficulty, Scale)

}  // namespace quillon
