#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// One row of the raid-length table: raids last GameDuration seconds for MMR strictly above FromMMR.
struct GameDurationStep {
    int FromMMR = 0;
    float GameDuration = 0;

    GameDurationStep() = default;
    GameDurationStep(int fromMMR, float gameDuration) : FromMMR(fromMMR), GameDuration(gameDuration) {}
    bool operator==(const GameDurationStep&) const = default;
};

QUILLON_FIELDS_OF(GameDurationStep, FromMMR, GameDuration)

}  // namespace quillon
