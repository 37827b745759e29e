#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "combat/abilities/UpgradeableAttack.h"
#include "platform/loop/Routine.h"
#include "platform/object/Ref.h"
#include "platform/particles/ParticleSystem.h"
#include "shared/IActivatable.h"

namespace quillon {

class Damager;

// A circle of fire around the hero: activating it shows its damager's object for Duration
// seconds and keeps the flames going until half a second before the end.
//
// Upgrades: "aoe" grows the circle's scale on every axis, "duration" lengthens the next burn,
// damage upgrades go to the live damager; Reset takes all three back. Activating it again while
// it burns starts the burn over (one timer, one flame loop).
class FireAOE : public UpgradeableAttack, public IActivatable {
    QUILLON_COMPONENT(FireAOE)

public:
    static constexpr float FLAMES_END_BEFORE = 0.5f;
    static constexpr float FLAMES_REPLAY_SHORTER = 1.5f;

    static void Reflect(platform::Reflection<FireAOE>& r);

    void Awake() override;
    void Activate() override;

    float Damage() const override;
    void AddDamage(float damage) override;
    void CleanUpgrade(const std::string& cleanUpgradeName, float value) override;
    const std::map<std::string, float>& OriginalValues() const override;
    void Reset() override;

    float OriginalDuration() const { return Duration - _durationUpgrade; }
    bool IsBurning() const { return burn_.IsRunning(); }

    platform::Ref<quillon::Damager> DamagerComponent;
    float Duration = 4.0f;
    platform::Ref<platform::ParticleSystem> _ps;
    platform::Ref<platform::ParticleSystem> _morePS;
    float _damageUpgrade = 0.0f;
    float _aoeUpgrade = 0.0f;
    float _durationUpgrade = 0.0f;
    std::vector<std::pair<float, float>> _originals;
    mutable std::map<std::string, float> _originalValues;

private:
    platform::Routine Deactivate(float duration);
    platform::Routine SetPSDuration(float duration);
    void SetDamagerActive(bool active);
    void GrowScale(float value);

    platform::RoutineHandle burn_;
    platform::RoutineHandle flames_;
};

}  // namespace quillon
