/*
 * Makes the OnInteract event and the TryInteract method reachable through reflection under those
 * names.
 */
#include "combat/world/Interactable.h"

#include "platform/content/Reflection.h"

namespace quillon {

void Interactable::Reflect(platform::Reflection<Interactable>& r) {
    r.Field("OnInteract", &Interactable::OnInteract).Method("TryInteract", &Interactable::TryInteract);
}

}  // namespace quillon
