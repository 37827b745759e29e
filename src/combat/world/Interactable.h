#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/AuthoredEvent.h"

namespace quillon {

// A world object the hero can interact with while in reach (doors, characters, chests).
class Interactable : public platform::Behaviour {
    QUILLON_COMPONENT(Interactable)

public:
    static void Reflect(platform::Reflection<Interactable>& r);

    // Raises OnInteract; kinds of world object add their own behaviour.
    virtual void TryInteract() { OnInteract.Invoke(); }

    platform::AuthoredEvent<> OnInteract;
};

}  // namespace quillon
