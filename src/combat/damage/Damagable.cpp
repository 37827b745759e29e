/*
 * Keeps hit points and feeds their fraction to the bar and globe each frame. Damage enters through
 * Hit, which drops it while the target is dead or invulnerable and otherwise passes it to
 * ReduceHP; the decline routine calls ReduceHP directly, so no shield holds it back. ReduceHP
 * leads to Die when the points run out, with dead_ shared by the damaging and healing methods so
 * that one death is handled once. Awake has to run first, since it fills CurrentHP and records the
 * MaxHP that Reset restores.
 */
#include "combat/damage/Damagable.h"

#include <algorithm>

#include "combat/damage/UIHPBar.h"
#include "platform/ui/controls/FillGlobeView.h"
#include "core/StringExt.h"
#include "platform/content/Reflection.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/math/QuaternionMath.h"
#include "platform/object/GameObject.h"

namespace quillon {

void Damagable::Awake() {
    _originMaxHP = MaxHP;
    CurrentHP = MaxHP;
    dead_ = false;
}

float Damagable::Fraction() const { return MaxHP > 0.0f ? CurrentHP / MaxHP : 0.0f; }

void Damagable::RefreshViews() {
    const float fraction = Fraction();
    if (HPBar) HPBar->UpdateHP(fraction);
    if (HPGlobe) HPGlobe->SetValue(fraction);
}

void Damagable::Update() {
    RefreshViews();
    if (!HoldsOwnShield()) return;
    RemainingShieldTime -= platform::Time::DeltaTime();
    // The handle goes back only once the time is below 0, so a shield at exactly 0 lasts one more
    // frame.
    if (RemainingShieldTime < 0.0f) _invulnerableToken.Dispose();
}

void Damagable::Hit(float damage) {
    if (CurrentHP <= 0.0f) return;
    if (damage < 0.0f) {
        platform::Log::Warning("Cannot use hit to increase HP");
        return;
    }
    // Checked before OnHit, so a blocked hit raises no event.
    if (IsInvulnerable) return;
    // Raised before the reduction: listeners still read the old CurrentHP, and OnHit comes before
    // OnDeath.
    OnHit.Invoke();
    ReduceHP(damage);
}

// CurrentHP is not held at 0: 3 points less 5 leaves -2, and a Heal of 1 then gives -1, which
// keeps dead_ set.
void Damagable::ReduceHP(float damage) {
    CurrentHP -= damage;
    if (CurrentHP > 0.0f) {
        dead_ = false;
        return;
    }
    if (dead_) return;
    Die();
}

void Damagable::Die() {
    // Set before OnDeath, so a listener that reduces the points again stops at the dead_ check
    // instead of dying twice.
    dead_ = true;
    // A dead object declines no further.
    if (_healthDecline) StopRoutine(_healthDecline);
    _healthDecline = {};
    if (_vfxPrefabOnDeath) {
        platform::GameObject* effect = platform::Instantiate(*_vfxPrefabOnDeath, GetTransform()->Position(),
                                                             platform::Quaternion(1, 0, 0, 0));
        if (effect) platform::Destroy(effect, DEATH_EFFECT_SECONDS);
    }
    // Listeners run before ToDestroy is handed over for removal.
    OnDeath.Invoke();
    if (ToDestroy) platform::Destroy(ToDestroy.Get());
}

void Damagable::Heal(float amount) {
    if (amount < 0.0f) return;
    CurrentHP = std::min(CurrentHP + amount, MaxHP);
    if (CurrentHP > 0.0f) dead_ = false;
}

void Damagable::FullHealth() {
    CurrentHP = MaxHP;
    if (CurrentHP > 0.0f) dead_ = false;
    RefreshViews();
}

float Damagable::MakeInvulnerable(float time) {
    // This ends a running decline as well, so its handle is cleared with it; EnableHealthDecline
    // has to be called again to resume it.
    StopAllRoutines();
    _healthDecline = {};
    if (HoldsOwnShield()) {
        // A repeated grant extends the shield up to the cap: 20 s left plus 15 s gives 30 s with
        // the default MaxShieldTime.
        RemainingShieldTime = std::min(RemainingShieldTime + time, MaxShieldTime);
    } else {
        _invulnerableToken = IsInvulnerable.Take();
        RemainingShieldTime = time;
    }
    return RemainingShieldTime;
}

void Damagable::EnableHealthDecline() {
    // Without this stop, a second call would leave two routines running and double the loss.
    if (_healthDecline) StopRoutine(_healthDecline);
    _healthDecline = StartRoutine(ReducePercent());
}

platform::Routine Damagable::ReducePercent() {
    while (true) {
        // Waiting first puts the first loss one second after the start. Each step takes a share of
        // MaxHP, not of CurrentHP: 10 * 0.03 is 0.3 points a second by default.
        co_await platform::WaitForSeconds(1.0);
        ReduceHP(MaxHP * PercentDeclinePerSecond);
    }
}

void Damagable::HandleDrop(const DropArgs& args) {
    // DropHandler offers each pickup to health and mana alike, so other identifiers are simply
    // ignored here.
    if (StringExt::LowerWithoutBlanks(args.Identifier) != "hp" || args.Value < 0.0f) return;
    CurrentHP = std::min(CurrentHP + args.Value, MaxHP);
    if (CurrentHP > 0.0f) dead_ = false;
}

void Damagable::Upgrade(const std::string& upgrade, float value) {
    const std::string key = StringExt::ToInvariant(upgrade);
    if (key == MAX_HP_UPGRADE) {
        // Raising the maximum also refills: 4 of 10 points with a value of 5 becomes 15 of 15.
        MaxHP += value;
        CurrentHP = MaxHP;
        if (CurrentHP > 0.0f) dead_ = false;
    } else if (key == REGEN_HP_UPGRADE) {
        Regen += value;
    } else if (key == REFILL_HP_UPGRADE) {
        if (value >= 0.0f) {
            CurrentHP = std::min(CurrentHP + value, MaxHP);
            if (CurrentHP > 0.0f) dead_ = false;
        }
    }
}

const std::map<std::string, float>& Damagable::OriginalValues() const {
    // Built on the first call and kept, so upgrades applied after that do not change the map.
    if (!_originalValues) _originalValues = std::map<std::string, float>{{MAX_HP_UPGRADE, MaxHP}, {REGEN_HP_UPGRADE, Regen}};
    return *_originalValues;
}

void Damagable::Reset() {
    // The recorded maximum is 0 until Awake has run; the check keeps an early Reset from wiping
    // MaxHP.
    if (_originMaxHP != 0.0f) MaxHP = _originMaxHP;
}

// Hit is overloaded, so the cast selects the version that takes a damage value. MakeInvulnerable
// is bound to the wrapper without a return value.
void Damagable::Reflect(platform::Reflection<Damagable>& r) {
    r.Field("ToDestroy", &Damagable::ToDestroy)
        .Field("MaxHP", &Damagable::MaxHP)
        .Field("MaxShieldTime", &Damagable::MaxShieldTime)
        .Field("HPBar", &Damagable::HPBar)
        .Field("HPGlobe", &Damagable::HPGlobe)
        .Field("PercentDeclinePerSecond", &Damagable::PercentDeclinePerSecond)
        .Field("CurrentHP", &Damagable::CurrentHP)
        .Field("RemainingShieldTime", &Damagable::RemainingShieldTime)
        .Field("_vfxPrefabOnDeath", &Damagable::_vfxPrefabOnDeath)
        .Field("Regen", &Damagable::Regen)
        .Field("OnDeath", &Damagable::OnDeath)
        .Field("OnHit", &Damagable::OnHit)
        .Method("Hit", static_cast<void (Damagable::*)(float)>(&Damagable::Hit))
        .Method("Heal", &Damagable::Heal)
        .Method("FullHealth", &Damagable::FullHealth)
        .Method("MakeInvulnerable", &Damagable::MakeInvulnerableFor)
        .Method("EnableHealthDecline", &Damagable::EnableHealthDecline)
        .Method("StopRegen", &Damagable::StopRegen)
        .Method("ContinueRegen", &Damagable::ContinueRegen);
}

}  // namespace quillon
