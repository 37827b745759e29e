#pragma once

#include "combat/targeting/Targeter.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// Anything that aims through a targeter: abilities, projectiles, the companion.
class Attack : public platform::Behaviour {
    QUILLON_COMPONENT(Attack)

public:
    static void Reflect(platform::Reflection<Attack>& r);

    platform::Ref<Targeter> TargetingMechanism;
};

}  // namespace quillon
