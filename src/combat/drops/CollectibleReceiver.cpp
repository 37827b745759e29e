/*
 * Applies pickup results to the hero: healing and shields go to the Damagable, gold to the current
 * player's economy. Each method copes with an unset target by skipping that part.
 */
#include "combat/drops/CollectibleReceiver.h"

#include "combat/damage/Damagable.h"
#include "core/model/GameState.h"
#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"

namespace quillon {

void CollectibleReceiver::Reflect(platform::Reflection<CollectibleReceiver>& r) {
    r.Field("Damagable", &CollectibleReceiver::Damagable)
        .Field("Gold", &CollectibleReceiver::Gold)
        .Field("HealEffect", &CollectibleReceiver::HealEffect)
        .Field("UntouchableEffect", &CollectibleReceiver::UntouchableEffect)
        .Method("Heal", &CollectibleReceiver::Heal)
        .Method("Untouchable", &CollectibleReceiver::Untouchable)
        .Method("GoldDrop", &CollectibleReceiver::GoldDrop)
        .Method("ActivateWaterPillars", &CollectibleReceiver::ActivateWaterPillars);
}

void CollectibleReceiver::Heal(float amount) {
    if (Damagable) Damagable->Heal(amount);
    // Shown even when there is no Damagable or the points are already full.
    HealEffect.TurnOn(*this);
}

bool CollectibleReceiver::CanHeal(float amount) const { return Damagable && Damagable->CanHeal(amount); }

void CollectibleReceiver::Untouchable(float seconds) {
    if (!Damagable) return;
    // The effect runs for the whole time now left, not just the new seconds: 5 s left plus 10 s
    // shows it for 15 s, within the cap.
    const float granted = Damagable->MakeInvulnerable(seconds);
    UntouchableEffect.TurnOn(*this, granted);
}

void CollectibleReceiver::GoldDrop(float amount) {
    Player* player = GameState::CurrentPlayer();
    if (!player || !Gold) return;
    player->Economy().AddResource(Gold, amount);
}

}  // namespace quillon
