#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"

namespace quillon {

class CollectibleReceiver;

// Pickup effects that scene objects bind to their events; they act on the hero (the view of the
// current player's first avatar).
//
// Gold from a pickup is paid once: during a raid it goes to the raid's extra gold (paid with the
// raid's rewards and shown on its result), outside a raid straight to the economy.
class DroppableLogic : public platform::Behaviour {
    QUILLON_COMPONENT(DroppableLogic)

public:
    static constexpr int WATER_PILLAR_ACTION = 3;

    static void Reflect(platform::Reflection<DroppableLogic>& r);

    void AddHP(float amount);
    bool CanAddHP();
    void Untouchable(float seconds);
    void ActivateWaterPillars();
    void GoldDrop(int amount);
    void Destroy(platform::GameObject* object);

    // The hero's view (null when the player has no avatar with a view).
    static platform::GameObject* Hero();
    static CollectibleReceiver* HeroReceiver();
};

}  // namespace quillon
