/*
 * Publishes the authored event and the Activate method by name, so content can set and call them.
 */
#include "combat/abilities/ActionAbility.h"

#include "platform/content/Reflection.h"

namespace quillon {

void ActionAbility::Reflect(platform::Reflection<ActionAbility>& r) {
    r.Field("action", &ActionAbility::action).Method("Activate", &ActionAbility::Activate);
}

}  // namespace quillon
