#pragma once

#include "combat/actions/PlayerAction.h"
#include "combat/world/Interactable.h"
#include "platform/object/Ref.h"

namespace quillon {

// Interacts with the world object in reach (set and cleared by that object's trigger).
class BaseInteraction : public PlayerAction {
    QUILLON_ASSET(BaseInteraction)

public:
    static void Reflect(platform::Reflection<BaseInteraction>& r);

    bool Start() override;

    platform::Ref<quillon::Interactable> Interactable;
};

}  // namespace quillon
