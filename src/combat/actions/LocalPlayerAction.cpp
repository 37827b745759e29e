/*
 * Casts one action on a clock of its own. TryStart, also called each frame by Update when
 * auto-casting, checks availability and cooldown before ForceStart, which checks neither. A cast
 * stamps the time, refreshes the presenter and then hands over to the action. The length of the
 * cooldown comes from the action, the time stamp from this object.
 */
#include "combat/actions/LocalPlayerAction.h"

#include "combat/actions/PlayerAction.h"
#include "combat/actions/PlayerActionMB.h"
#include "combat/targeting/Targeter.h"
#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/object/GameObject.h"
#include "ui/widgets/SkillCooldownUI.h"

namespace quillon {

void LocalPlayerAction::Awake() {
    // The clock starts here, so the first TryStart waits out a whole cooldown: awake at 10 seconds
    // with a cooldown of 4, it casts from 14 on.
    _cooldownTime = platform::Time::GetTime();
    UpdatePresenter();
    PlayerActionMB::HandToAsset(_action, _firePoint.Get(), _runtimeObject.Get());
}

void LocalPlayerAction::Update() {
    if (!_autoCast) return;
    // Only a condition that is set and has no target holds casting back; an unset one does not.
    if (_autoCastTargetCondition && !_autoCastTargetCondition->Target()) return;
    TryStart();
}

float LocalPlayerAction::Cooldown() const { return _action ? _action->Cooldown() : 0.0f; }

float LocalPlayerAction::TimeSinceCast() const { return platform::Time::GetTime() - _cooldownTime; }

// The limit is inclusive, so a cooldown of 0, which a missing action also gives, is ready at once.
bool LocalPlayerAction::CooldownReady() const { return Cooldown() <= TimeSinceCast(); }

void LocalPlayerAction::TryStart() {
    if (_available && CooldownReady()) ForceStart();
}

void LocalPlayerAction::ForceStart() {
    if (_audioSource) {
        for (const auto& clip : _playOneShotTryStart) _audioSource->PlayOneShot(clip);
    }
    // Stamped before the action runs and whatever it returns, so a start that the action refuses
    // still costs the cooldown.
    _cooldownTime = platform::Time::GetTime();
    UpdatePresenter();
    if (Cooldown() > 0.0f && _skillUI) _skillUI->DoCooldown(Cooldown());
    if (_action) _action->TryStart();
}

// Restarts the wait rather than ending it: the next TryStart needs a full cooldown from now.
void LocalPlayerAction::ResetCooldown() {
    _cooldownTime = platform::Time::GetTime();
    UpdatePresenter();
}

void LocalPlayerAction::CreateRuntimePresenter() {
    // A living presenter is kept, which lets UpdatePresenter call this on every cast.
    if (!_presenterPrefab || _runtimePresenter) return;
    _runtimePresenter = PlayerActionMB::CreatePresenter(*_presenterPrefab, _presenterActive);
}

void LocalPlayerAction::UpdatePresenter() {
    CreateRuntimePresenter();
    if (IActivatableOf<float>* presenter = _presenterActive.Get()) presenter->Activate(Cooldown());
}

void LocalPlayerAction::OnDestroy() {
    if (_runtimePresenter) platform::Destroy(_runtimePresenter.Get());
}

void LocalPlayerAction::Reflect(platform::Reflection<LocalPlayerAction>& r) {
    r.Field("_action", &LocalPlayerAction::_action)
        .Field("_available", &LocalPlayerAction::_available)
        .Field("_audioSource", &LocalPlayerAction::_audioSource)
        .Field("_skillUI", &LocalPlayerAction::_skillUI)
        .Field("_firePoint", &LocalPlayerAction::_firePoint)
        .Field("_runtimeObject", &LocalPlayerAction::_runtimeObject)
        .Field("_presenterPrefab", &LocalPlayerAction::_presenterPrefab)
        .Field("_autoCast", &LocalPlayerAction::_autoCast)
        .Field("_autoCastTargetCondition", &LocalPlayerAction::_autoCastTargetCondition)
        .Method("TryStart", &LocalPlayerAction::TryStart)
        .Method("ForceStart", &LocalPlayerAction::ForceStart)
        .Method("ResetCooldown", &LocalPlayerAction::ResetCooldown);
}

}  // namespace quillon
