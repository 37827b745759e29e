/*
 * Starts the attack animation and then raises OnAttack. The Animator is optional: without one the
 * event is still raised, so listeners must not depend on the animation having started.
 */
#include "combat/ai/SimpleAttackAI.h"

#include "platform/content/Reflection.h"

namespace quillon {

void SimpleAttackAI::Reflect(platform::Reflection<SimpleAttackAI>& r) {
    r.Field("AnimationState", &SimpleAttackAI::AnimationState)
        .Field("Animator", &SimpleAttackAI::Animator)
        .Field("OnAttack", &SimpleAttackAI::OnAttack)
        .Method("Attack", &SimpleAttackAI::Attack);
}

void SimpleAttackAI::Attack() {
    if (Animator) {
        Animator->SetLayerWeight(1, 1.0f);
        Animator->Play(AnimationState);
    }
    OnAttack.Invoke();
}

}  // namespace quillon
