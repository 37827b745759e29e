/*
 * Runs the normal action start and, once that succeeds, triggers the interactable in reach.
 */
#include "combat/actions/BaseInteraction.h"

#include "platform/content/Reflection.h"

namespace quillon {

bool BaseInteraction::Start() {
    // While the base waits for its animation event, nothing is touched; AnimationEventHappened
    // calls Start again later.
    if (!PlayerAction::Start()) return false;
    quillon::Interactable* inReach = Interactable.Get();
    if (!inReach) return false;
    inReach->TryInteract();
    return true;
}

void BaseInteraction::Reflect(platform::Reflection<BaseInteraction>& r) { r.Base<PlayerAction>(); }

}  // namespace quillon
