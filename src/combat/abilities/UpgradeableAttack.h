#pragma once

#include <map>
#include <string>

#include "combat/abilities/Attack.h"
#include "core/upgrades/IUpgrade.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

class PlayerAction;

// An ability of the hero tied to its action asset: keys "<action>_<name>" are its upgrades.
// "levelup" multiplies the current damage by the value, "damage" adds the value; every other
// name goes to the ability's own CleanUpgrade. Reset undoes every upgrade the ability applied.
class UpgradeableAttack : public Attack, public IUpgradable_Old {
public:
    static void Reflect(platform::Reflection<UpgradeableAttack>& r);

    void Upgrade(const std::string& upgrade, float value) override;

    virtual float Damage() const = 0;
    virtual void CleanUpgrade(const std::string& cleanUpgradeName, float value) = 0;
    virtual void AddDamage(float damage) = 0;

    // The action's effective cooldown (0 without an action).
    float Cooldown() const;

    PlayerAction* _action = nullptr;

private:
    void HandleBuiltInUpgrades(const std::string& cleanUpgradeName, float value);
};

}  // namespace quillon
