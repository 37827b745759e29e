#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/actions/IActivatableOf.h"
#include "combat/actions/PlayerAction.h"
#include "combat/targeting/Targeter.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Template.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/ui/graphics/Image.h"
#include "ui/widgets/SkillCooldownUI.h"

namespace quillon {

class IsometricCharacterController;
class Mana;

// One skill of the avatar's PlayerActions: the shared action asset, what this avatar hands it
// (fire point, ability object), its cooldown and the cast gate.
//
// Every subscription an element makes on the shared asset ends when its avatar's PlayerActions
// is destroyed (they belong to that component). A lock on the hero's turning or moving is
// released once, when the action completes: its finish, or for kinds that never finish the end
// of the start attempt (or the start at the awaited animation event).
struct PlayerActionMB {
    std::string name;
    PlayerAction* Action = nullptr;
    int resetOtherActionIndex = -1;
    platform::Ref<platform::Transform> FirePoint;
    platform::Ref<platform::GameObject> RuntimeObject;
    std::vector<std::shared_ptr<platform::AudioClip>> PlayOneShotTryStart;
    bool Available = true;
    platform::Ref<SkillCooldownUI> SkillUI;
    platform::Ref<platform::Image> SkillImage;
    float WaitCheckTime = 1.0f;
    const platform::Template* PresentorPrefab = nullptr;
    platform::Ref<platform::GameObject> _presentorRuntime;
    platform::Ref<IActivatableOf<float>> _presentorActive;
    platform::Ref<platform::Animator> _animator;
    bool _autoCast = false;
    platform::Ref<Targeter> _autoCastTargetCondition;
    platform::Ref<platform::AudioSource> _as;
    platform::Ref<IsometricCharacterController> _cct;
    platform::Ref<quillon::Mana> _mana;
    float _cooldownTime = 0.0f;

    // `owner` holds the subscriptions (the avatar's PlayerActions).
    void Initialize(platform::Component& owner, quillon::Mana* mana, platform::Animator* animator,
                    platform::AudioSource* audioSource, IsometricCharacterController* cct);
    float Cooldown() const;
    bool Ready() const;
    float ElapsedTime() const;
    float CdProgress() const;
    bool TryStart();
    void ResetCooldown();
    void AutoCast();
    void Dispose();

    // Gives a shared asset the caster's parts: a projectile attack its fire point, a vector
    // attack the IActivatable of the runtime object (none without one).
    static void HandToAsset(PlayerAction* action, platform::Transform* firePoint, platform::GameObject* runtimeObject);
    // A cooldown presenter made from its template, following the object tagged "Player"; `active`
    // gets the first IActivatableOf<float> inside it.
    static platform::GameObject* CreatePresenter(const platform::Template& presenter,
                                                 platform::Ref<IActivatableOf<float>>& active);

private:
    void Action_PlayAnimation(const std::string& state);
    void ReleaseLocks();
    std::shared_ptr<bool> pendingLocks_;
};
QUILLON_FIELDS_OF(PlayerActionMB, name, Action, resetOtherActionIndex, FirePoint, RuntimeObject, Available, SkillUI,
                  SkillImage, WaitCheckTime, PresentorPrefab, _animator, _autoCast, _autoCastTargetCondition)

}  // namespace quillon
