#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/AuthoredEvent.h"
#include "shared/IActivatable.h"

namespace quillon {

// An ability whose whole effect is authored: activating it raises `action`.
class ActionAbility : public platform::Behaviour, public IActivatable {
    QUILLON_COMPONENT(ActionAbility)

public:
    static void Reflect(platform::Reflection<ActionAbility>& r);

    void Activate() override { action.Invoke(); }

    platform::AuthoredEvent<> action;
};

}  // namespace quillon
