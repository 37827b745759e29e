#pragma once

#include <map>
#include <string>

#include "combat/abilities/UpgradeableAttack.h"
#include "platform/content/Template.h"
#include "platform/loop/Routine.h"
#include "platform/object/Ref.h"
#include "shared/IActivatable.h"

namespace quillon {

class Damagable;

// Makes its owner invulnerable for invulnerabilityDuration seconds through the owner's
// invulnerability lock. The shield look shows while anyone holds that lock, and every release
// of the last holder (this shield's or another's) sets off the explosion, whose damage takes the
// damage upgrades. Overlapping casts each hold their own handle. An owner being hidden or
// destroyed releases the lock without an explosion.
class ShieldAbility : public UpgradeableAttack, public IActivatable {
    QUILLON_COMPONENT(ShieldAbility)

public:
    static void Reflect(platform::Reflection<ShieldAbility>& r);

    void Awake() override;
    void Activate() override;
    void Explode();

    float Damage() const override { return _initialDamage + _damageUpgrade; }
    void AddDamage(float damage) override { _damageUpgrade += damage; }
    void CleanUpgrade(const std::string&, float) override {}
    const std::map<std::string, float>& OriginalValues() const override { return _originalValues; }
    void Reset() override { _damageUpgrade = 0.0f; }

    float invulnerabilityDuration = 0.0f;
    const platform::Template* _explosion = nullptr;
    platform::Ref<quillon::Damagable> Damagable;
    platform::Ref<platform::GameObject> _shieldObject;
    float _initialDamage = 0.0f;
    float _damageUpgrade = 0.0f;
    std::map<std::string, float> _originalValues;

private:
    platform::Routine ActivateRoutine();
};

}  // namespace quillon
