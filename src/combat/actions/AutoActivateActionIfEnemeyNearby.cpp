/*
 * Requests the action at Index on every frame in which the targeter has a target. There is no
 * timer here, so pacing is left to ForceTryStart.
 */
#include "combat/actions/AutoActivateActionIfEnemeyNearby.h"

#include "combat/actions/PlayerActions.h"
#include "combat/targeting/Targeter.h"
#include "platform/content/Reflection.h"

namespace quillon {

void AutoActivateActionIfEnemeyNearby::Update() {
    // An unset targeter or PlayerActions link makes the frame do nothing.
    if (Targeter && Targeter->Target() && PlayerActions) PlayerActions->ForceTryStart(Index);
}

void AutoActivateActionIfEnemeyNearby::Reflect(platform::Reflection<AutoActivateActionIfEnemeyNearby>& r) {
    r.Field("PlayerActions", &AutoActivateActionIfEnemeyNearby::PlayerActions)
        .Field("Index", &AutoActivateActionIfEnemeyNearby::Index)
        .Field("Targeter", &AutoActivateActionIfEnemeyNearby::Targeter);
}

}  // namespace quillon
