/*
 * Hands one pickup to the event, then to health and mana. Both receive every drop and pick out
 * their own by Identifier, so no sorting is needed here.
 */
#include "combat/drops/DropHandler.h"

#include "combat/damage/Damagable.h"
#include "combat/damage/Mana.h"
#include "platform/content/Reflection.h"

namespace quillon {

void DropHandler::Reflect(platform::Reflection<DropHandler>& r) {
    r.Field("DropOccured", &DropHandler::DropOccured)
        .Field("Damagable", &DropHandler::Damagable)
        .Field("Mana", &DropHandler::Mana);
}

void DropHandler::HandleDrop(const DropArgs& args) {
    DropOccured.Invoke(args);
    if (Damagable) Damagable->HandleDrop(args);
    if (Mana) Mana->HandleDrop(args);
}

}  // namespace quillon
