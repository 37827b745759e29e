#pragma once

#include <map>
#include <string>

#include "combat/abilities/Attack.h"
#include "core/upgrades/IUpgrade.h"
#include "shared/IActivatable.h"

namespace quillon {

class PlayerAction;
class ProjectileAttack;

// The hero's companion: activating it shows the companion's object. Its "levelup" and "damage"
// upgrades (keys "<_fairyAction>_<name>") go to the companion's own projectile action, and its
// Reset resets that action. What casts the missile is authored on the companion's object.
class FairyAction : public Attack, public IUpgradable_Old, public IActivatable {
    QUILLON_COMPONENT(FairyAction)

public:
    static void Reflect(platform::Reflection<FairyAction>& r);

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override { return _originalValues; }
    void Reset() override;
    void Activate() override;

    PlayerAction* _fairyAction = nullptr;
    ProjectileAttack* _fairyMissile = nullptr;

private:
    std::map<std::string, float> _originalValues;
};

}  // namespace quillon
