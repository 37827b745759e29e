/*
 * Declares a skill that acts through an ability object supplied from outside, with upgrade totals
 * that its cost and cooldown getters subtract.
 */
#pragma once

#include <map>
#include <string>

#include "shared/IActivatable.h"
#include "combat/actions/PlayerAction.h"
#include "core/upgrades/IUpgrade.h"
#include "platform/object/Ref.h"

namespace quillon {

// Activates the ability object that the caster hands it, then finishes at once.
class VectorAttack : public PlayerAction, public IUpgradable_Old {
    QUILLON_ASSET(VectorAttack)

public:
    static void Reflect(platform::Reflection<VectorAttack>& r);

    float ManaCost() const override;
    float Cooldown() const override;
    bool Start() override;

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override;
    void Reset() override;
    void OnDisable() override;

    // Set by the caster, not by the asset's data; a cast without it activates nothing.
    platform::Ref<IActivatable> Activatable;
    float _cooldownUpgrade = 0.0f;
    float _manacostUpgrade = 0.0f;
    // Holds the values from before the first upgrade; mutable because the const OriginalValues
    // fills in what is missing.
    mutable std::map<std::string, float> _originalValues;
};

}  // namespace quillon
