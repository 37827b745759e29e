#pragma once

#include "platform/content/ContentFields.h"
#include "platform/loop/Routine.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"

namespace quillon {

// An effect object shown for a while after a pickup (healing glow, shield bubble). Turning it
// on again while it shows restarts its timer.
struct PickupEffect {
    platform::Ref<platform::GameObject> Effect;
    float Time = 1.0f;
    platform::RoutineHandle lastEffect;

    void TurnOn(platform::Behaviour& owner) { TurnOn(owner, Time); }
    void TurnOn(platform::Behaviour& owner, float seconds);
};
QUILLON_FIELDS_OF(PickupEffect, Effect, Time)

}  // namespace quillon
