/*
 * Publishes the targeter reference under its name, so content can choose how an attack aims.
 */
#include "combat/abilities/Attack.h"

#include "platform/content/Reflection.h"

namespace quillon {

void Attack::Reflect(platform::Reflection<Attack>& r) { r.Field("TargetingMechanism", &Attack::TargetingMechanism); }

}  // namespace quillon
