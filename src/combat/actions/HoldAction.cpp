/*
 * Exposes the two hold timings to content on top of the base action's fields, leaving the running
 * counters out.
 */
#include "combat/actions/HoldAction.h"

#include "platform/content/Reflection.h"

namespace quillon {

void HoldAction::Reflect(platform::Reflection<HoldAction>& r) {
    r.Base<PlayerAction>()
        .Field("HoldCooldown", &HoldAction::HoldCooldown)
        .Field("DelayBeforeAttack", &HoldAction::DelayBeforeAttack);
}

}  // namespace quillon
