#pragma once

#include <map>
#include <optional>
#include <string>

#include "combat/drops/DropArgs.h"
#include "core/upgrades/IUpgrade.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "shared/BinarySemaphore.h"
#include "shared/Lock.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/ui/controls/FillGlobeView.h"

namespace quillon {

class UIHPBar;

// Anything that can be hurt: hit points, a timed shield, an optional steady decline (converted
// allies), death handling and a bar or globe showing the health fraction.
//
// Death runs once: the reduction that takes the hit points to 0 or below raises OnDeath (and
// stops the decline); later reductions at or below 0 do not die again until the hit points have
// risen above 0. A shield granted here always holds its own handle on IsInvulnerable and counts
// down only its own time, whoever else holds the lock.
class Damagable : public platform::Behaviour, public IUpgradable_Old {
    QUILLON_COMPONENT(Damagable)

public:
    static constexpr const char* MAX_HP_UPGRADE = "maxhp";
    static constexpr const char* REGEN_HP_UPGRADE = "hpregen";
    static constexpr const char* REFILL_HP_UPGRADE = "refillhp";
    static constexpr float DEATH_EFFECT_SECONDS = 3.0f;

    static void Reflect(platform::Reflection<Damagable>& r);

    void Awake() override;
    void Update() override;

    void Hit() { Hit(1.0f); }
    void Hit(float damage);
    void ReduceHP(float damage);
    void Heal(float amount);
    bool CanHeal(float amount) const { return amount > 0.0f && CurrentHP < MaxHP; }
    void FullHealth();
    float MakeInvulnerable(float time);
    void MakeInvulnerableFor(float time) { MakeInvulnerable(time); }
    void EnableHealthDecline();
    void HandleDrop(const DropArgs& args);
    void StopRegen() { _regen = false; }
    void ContinueRegen() { _regen = true; }

    // CurrentHP / MaxHP; 0 when MaxHP is 0 or less.
    float Fraction() const;
    bool IsDead() const { return dead_; }
    bool HoldsOwnShield() const { return !_invulnerableToken.IsDisposed(); }

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override;
    void Reset() override;

    platform::Ref<platform::GameObject> ToDestroy;
    float MaxHP = 10.0f;
    float MaxShieldTime = 30.0f;
    platform::Ref<UIHPBar> HPBar;
    platform::Ref<platform::FillGlobeView> HPGlobe;
    float PercentDeclinePerSecond = 0.03f;
    platform::RoutineHandle _healthDecline;
    float CurrentHP = 0.0f;
    float RemainingShieldTime = 0.0f;
    const platform::Template* _vfxPrefabOnDeath = nullptr;
    float Regen = 0.0f;
    platform::AuthoredEvent<> OnDeath;
    platform::AuthoredEvent<> OnHit;
    float _originMaxHP = 0.0f;
    bool _regen = true;
    Lock _invulnerableToken;
    BinarySemaphore IsInvulnerable;

private:
    platform::Routine ReducePercent();
    void Die();
    void RefreshViews();

    mutable std::optional<std::map<std::string, float>> _originalValues;
    bool dead_ = false;
};

}  // namespace quillon
