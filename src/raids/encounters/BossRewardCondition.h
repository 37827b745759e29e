#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// When a boss encounter's reward is earned: every boss enemy killed, or the hero survived.
enum class BossRewardCondition : int { KillAll = 0, Survive = 1 };
QUILLON_ENUM_NAMES(BossRewardCondition, KillAll, Survive)

}  // namespace quillon
