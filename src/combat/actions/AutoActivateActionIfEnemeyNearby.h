#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"

namespace quillon {

class PlayerActions;
class Targeter;

// Casts one of the avatar's actions whenever the targeter has a target.
class AutoActivateActionIfEnemeyNearby : public platform::Behaviour {
    QUILLON_COMPONENT(AutoActivateActionIfEnemeyNearby)

public:
    static void Reflect(platform::Reflection<AutoActivateActionIfEnemeyNearby>& r);
    void Update() override;

    platform::Ref<quillon::PlayerActions> PlayerActions;
    int Index = 0;
    platform::Ref<quillon::Targeter> Targeter;
};

}  // namespace quillon
