#pragma once

#include "combat/drops/DropArgs.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"

namespace quillon {

class Damagable;
class Mana;

// On a drop receiver: passes each pickup it takes on to DropOccured, then to the receiver's
// health and mana when they are set (content cannot bind a listener that takes the pickup's
// arguments, so these two are wired as fields).
class DropHandler : public platform::Behaviour {
    QUILLON_COMPONENT(DropHandler)

public:
    static void Reflect(platform::Reflection<DropHandler>& r);

    void HandleDrop(const DropArgs& args);

    platform::AuthoredEvent<DropArgs> DropOccured;
    platform::Ref<quillon::Damagable> Damagable;
    platform::Ref<quillon::Mana> Mana;
};

}  // namespace quillon
