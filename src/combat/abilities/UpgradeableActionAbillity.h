#pragma once

#include <map>
#include <string>

#include "combat/abilities/UpgradeableAttack.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"

namespace quillon {

class Damager;

// An upgradeable ability whose effect is authored around one damager: damage upgrades go to
// that damager, and Reset takes them back.
class UpgradeableActionAbillity : public UpgradeableAttack {
    QUILLON_COMPONENT(UpgradeableActionAbillity)

public:
    static void Reflect(platform::Reflection<UpgradeableActionAbillity>& r);

    float Damage() const override;
    void AddDamage(float damage) override;
    void CleanUpgrade(const std::string&, float) override {}
    const std::map<std::string, float>& OriginalValues() const override { return originalValues; }
    void Reset() override;

    platform::Ref<quillon::Damager> damager;
    platform::AuthoredEvent<> action;
    float _damageUpgrade = 0.0f;
    std::map<std::string, float> originalValues;
};

}  // namespace quillon
