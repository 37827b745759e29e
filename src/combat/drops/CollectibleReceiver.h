#pragma once

#include "combat/drops/PickupEffect.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"

namespace quillon {

class Damagable;
class ResourceModel;

// On the hero: what pickups do to it (heal, a timed shield, gold) and the effects shown for them.
class CollectibleReceiver : public platform::Behaviour {
    QUILLON_COMPONENT(CollectibleReceiver)

public:
    static void Reflect(platform::Reflection<CollectibleReceiver>& r);

    void Heal(float amount);
    bool CanHeal(float amount) const;
    void Untouchable(float seconds);
    // Adds the amount of Gold to the current player's economy at once.
    void GoldDrop(float amount);
    void ActivateWaterPillars() {}

    platform::Ref<quillon::Damagable> Damagable;
    ResourceModel* Gold = nullptr;
    PickupEffect HealEffect;
    PickupEffect UntouchableEffect;
};

}  // namespace quillon
