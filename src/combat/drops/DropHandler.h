#pragma once

#include "combat/drops/DropArgs.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/AuthoredEvent.h"

namespace quillon {

// On a drop receiver: passes each pickup it takes on to DropOccured (bound in the scene to the
// receiver's health and mana).
class DropHandler : public platform::Behaviour {
    QUILLON_COMPONENT(DropHandler)

public:
    static void Reflect(platform::Reflection<DropHandler>& r);

    void HandleDrop(const DropArgs& args) { DropOccured.Invoke(args); }

    platform::AuthoredEvent<DropArgs> DropOccured;
};

}  // namespace quillon
