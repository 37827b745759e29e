#pragma once

#include <string>

#include "combat/ai/BaseAttackAI.h"
#include "platform/animation/Animator.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"

namespace quillon {

// A melee attack: plays the attack state on layer 1 and raises OnAttack; the template's binding
// of OnAttack (or the animation) deals the damage.
class SimpleAttackAI : public BaseAttackAI {
    QUILLON_COMPONENT(SimpleAttackAI)

public:
    static void Reflect(platform::Reflection<SimpleAttackAI>& r);

    void Attack() override;

    std::string AnimationState = "Attack";
    platform::Ref<platform::Animator> Animator;
    platform::AuthoredEvent<> OnAttack;
};

}  // namespace quillon
