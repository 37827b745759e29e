#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"

namespace quillon {

class AbilityInfoView;
class AbilityModel;
struct PlayerActionMB;

// One ability slot of the raid HUD: the ability (none while locked), shown on its ability card
// when the slot has one, and the cooldown fill of the hero's action for it.
class AbilityIndicator : public platform::Behaviour {
    QUILLON_COMPONENT(AbilityIndicator)

public:
    static void Reflect(platform::Reflection<AbilityIndicator>& r);

    void Populate(AbilityModel* ability, PlayerActionMB* playerAction);
    void Update() override;

    AbilityModel* Ability() const { return ability_; }
    PlayerActionMB* Action() const { return action_; }

    platform::Ref<AbilityInfoView> _abilityInfoView;
    platform::Ref<platform::Image> _cdImageFill;
    bool _invertFill = false;

private:
    AbilityModel* ability_ = nullptr;
    PlayerActionMB* action_ = nullptr;
};

}  // namespace quillon
