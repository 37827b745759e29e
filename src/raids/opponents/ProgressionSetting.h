#pragma once

#include "platform/content/ContentFields.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/MathTypes.h"
#include "raids/opponents/Difficulty.h"

namespace quillon {

// Opponent settings for MMR strictly above MinMMR: how many barracks, which difficulties.
struct ProgressionSetting {
    float MinMMR = 0;
    // x: fewest, y: most barracks placed.
    platform::Vector2 BarrackOccupationMinMax{1, 3};
    platform::AnimationCurve BarrackOccupationChance;
    Difficulty DifficultyMin = Difficulty::VeryEasy;
    Difficulty DiffcultyMax = Difficulty::Medium;
    // Weight of each difficulty of the range, sampled over [0, 1).
    platform::AnimationCurve DifficultyChance;

    Difficulty GetDifficulty() const;
    // The number of barracks to place, drawn by BarrackOccupationChance over 10 slices.
    int OccupationAmount() const;
};

QUILLON_FIELDS_OF(ProgressionSetting, MinMMR, BarrackOccupationMinMax, BarrackOccupationChance, DifficultyMin, DiffcultyMax,
                  DifficultyChance)

}  // namespace quillon
