#pragma once

#include "combat/actions/PlayerAction.h"

namespace quillon {

// A PlayerAction with hold timings that nothing advances: it casts like a plain action.
class HoldAction : public PlayerAction {
    QUILLON_ASSET(HoldAction)

public:
    static void Reflect(platform::Reflection<HoldAction>& r);

    bool AllowedHoldAction(float now) const { return HoldCooldown <= now - _holdCounter && _delayCounter > DelayBeforeAttack; }

    float HoldCooldown = 0.0f;
    float DelayBeforeAttack = 0.0f;
    float _holdCounter = 0.0f;
    float _delayCounter = 0.0f;
};

}  // namespace quillon
