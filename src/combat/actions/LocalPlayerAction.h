/*
 * Holds what one caster needs between casts: the action, the time stamp its cooldown is measured
 * from, and the links a cast feeds. The sound, skill UI and presenter links may stay empty, as
 * they are tested before use. Times are in seconds.
 */
#pragma once

#include <memory>
#include <vector>

#include "combat/actions/IActivatableOf.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"

namespace quillon {

class PlayerAction;
class SkillCooldownUI;
class Targeter;

// A stand-alone caster of one action with its own cooldown (debug tester, scene casters). It
// makes no mana test and counts no statistic.
class LocalPlayerAction : public platform::Behaviour {
    QUILLON_COMPONENT(LocalPlayerAction)

public:
    static void Reflect(platform::Reflection<LocalPlayerAction>& r);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void TryStart();
    // Casts whatever _available and the cooldown say, and starts the cooldown anew.
    void ForceStart();
    void ResetCooldown();
    bool CooldownReady() const;
    float TimeSinceCast() const;
    float Cooldown() const;
    PlayerAction* Action() const { return _action; }

    PlayerAction* _action = nullptr;
    bool _available = true;
    platform::Ref<platform::AudioSource> _audioSource;
    // With an audio source set, every clip in the list plays on each cast.
    std::vector<std::shared_ptr<platform::AudioClip>> _playOneShotTryStart;
    platform::Ref<SkillCooldownUI> _skillUI;
    platform::Ref<platform::Transform> _firePoint;
    platform::Ref<platform::GameObject> _runtimeObject;
    const platform::Template* _presenterPrefab = nullptr;
    // Created on first need and destroyed together with this caster.
    platform::Ref<platform::GameObject> _runtimePresenter;
    platform::Ref<IActivatableOf<float>> _presenterActive;
    bool _autoCast = false;
    platform::Ref<Targeter> _autoCastTargetCondition;
    // The time of Awake or of the latest cast or reset, not the time remaining.
    float _cooldownTime = 0.0f;

private:
    void UpdatePresenter();
    void CreateRuntimePresenter();
};

}  // namespace quillon
