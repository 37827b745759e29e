/*
 * Gates and times the casts of one skill on top of a shared PlayerAction. Initialize must run
 * first: it stores the caster's components and subscribes to the asset's events. After that
 * TryStart checks availability, cooldown and mana, takes the movement locks, restarts the cooldown
 * and then starts the asset. _cooldownTime holds the moment of the last restart, and the cooldown
 * queries are measured from it. pendingLocks_ marks the locks of the current cast until they are
 * given back.
 */
#include "combat/actions/PlayerActionMB.h"

#include <algorithm>

#include "base/stats/PlayerStats.h"
#include "combat/actions/AnimatorEventsRelay.h"
#include "combat/actions/PlayerAction.h"
#include "combat/actions/ProjectileAttack.h"
#include "combat/actions/VectorAttack.h"
#include "combat/damage/Mana.h"
#include "combat/movement/IsometricCharacterController.h"
#include "combat/targeting/Targeter.h"
#include "platform/animation/PositionConstraint.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/object/GameObject.h"
#include "ui/widgets/SkillCooldownUI.h"

namespace quillon {

namespace {
float Now() { return platform::Time::GetTime(); }
}  // namespace

// The cooldown restarts here, so a skill with a 5 second cooldown can be cast 5 seconds after this
// call at the earliest.
void PlayerActionMB::Initialize(platform::Component& owner, quillon::Mana* mana, platform::Animator* animator,
                                platform::AudioSource* audioSource, IsometricCharacterController* cct) {
    ResetCooldown();
    _mana = mana;
    HandToAsset(Action, FirePoint.Get(), RuntimeObject.Get());
    if (Action && animator && _animator) {
        _animator = animator;
        // The handler keeps a pointer to this element, so the element must stay at its address
        // while the subscription lives; growing the vector that holds it could break that.
        owner.Disposables().Add(Action->PlayAnimation.Subscribe(
            [this](const AnimationActionParamaters& step) { Action_PlayAnimation(step.AnimationState); }));
        if (!Action->WaitForAnimationEvent.empty()) {
            if (auto* relay = animator->GetGameObject()->GetComponent<AnimatorEventsRelay>()) {
                PlayerAction* action = Action;
                owner.Disposables().Add(relay->AnimationEvent.Subscribe(
                    [action](const std::string& name) { action->AnimationEventHappened(name); }));
            }
        }
    } else {
        platform::Log::Info("Not set animation.");
    }
    _as = audioSource;
    _cct = cct;
}

float PlayerActionMB::Cooldown() const { return Action ? Action->Cooldown() : 0.0f; }

// An elapsed time equal to the cooldown counts as ready, as in TryStart. Mana and Available are
// not looked at, so TryStart can still refuse.
bool PlayerActionMB::Ready() const { return Cooldown() <= Now() - _cooldownTime; }

float PlayerActionMB::ElapsedTime() const { return Now() - _cooldownTime; }

// With a 4 second cooldown, 1 second after the restart gives 0.25 and 6 seconds give 1. No
// cooldown also gives 1, which keeps zero out of the division.
float PlayerActionMB::CdProgress() const {
    const float cooldown = Cooldown();
    if (cooldown <= 0.0f) return 1.0f;
    return std::clamp((Now() - _cooldownTime) / cooldown, 0.0f, 1.0f);
}

void PlayerActionMB::Action_PlayAnimation(const std::string& state) {
    if (_animator) _animator->Play(state);
}

void PlayerActionMB::ReleaseLocks() {
    if (!pendingLocks_) return;
    // Moving the flag out first makes a second call for the same cast return at once.
    const std::shared_ptr<bool> locks = std::move(pendingLocks_);
    *locks = false;
    if (!_cct || !Action) return;
    if (Action->LockRotation) _cct->ToLook = true;
    if (Action->LockPosition) _cct->ToMove = true;
}

// True means that the gate was passed and the cooldown restarted; the result of the asset's own
// TryStart is not read.
bool PlayerActionMB::TryStart() {
    if (!Available || !Action) return false;
    if (Now() - _cooldownTime < Action->Cooldown()) return false;
    if (_mana && _mana->CurrentMana() < Action->ManaCost()) return false;
    PlayerStats::IncrementStat("Cast_" + Action->Name(), 1);
    if (_as) {
        for (const auto& clip : PlayOneShotTryStart) _as->PlayOneShot(clip);
    }
    // An earlier cast may still hold its locks. They end before new ones are taken, so one flag
    // stands for one cast.
    ReleaseLocks();
    if (_cct && (Action->LockRotation || Action->LockPosition)) {
        if (Action->LockRotation) _cct->ToLook = false;
        if (Action->LockPosition) _cct->ToMove = false;
        // One release per cast, whichever of the action's finish or start comes first.
        pendingLocks_ = std::make_shared<bool>(true);
        // The callbacks hold the flag weakly: once its cast has released it, lock() yields
        // nothing, and a late event cannot lift the locks of a newer cast.
        std::weak_ptr<bool> live = pendingLocks_;
        auto release = [this, live] {
            if (auto locks = live.lock(); locks && *locks) ReleaseLocks();
        };
        // Either handler ends both subscriptions, so both need shared slots that are filled after
        // the lambdas exist.
        auto finish = std::make_shared<platform::DisposablePtr>();
        auto start = std::make_shared<platform::DisposablePtr>();
        *finish = Action->OnFinish.Subscribe([release, finish, start] {
            release();
            if (*start) (*start)->Dispose();
            if (*finish) (*finish)->Dispose();
        });
        *start = Action->OnStart.Subscribe([release, finish, start](PlayerAction&) {
            release();
            if (*finish) (*finish)->Dispose();
            if (*start) (*start)->Dispose();
        });
    }
    ResetCooldown();
    if (Action->Cooldown() > 0.0f && SkillUI) SkillUI->DoCooldown(Action->Cooldown());
    Action->TryStart();
    // Without a pending cast the attempt is over, so the locks end here even if neither event
    // came.
    if (!Action->CastPending()) ReleaseLocks();
    return true;
}

void PlayerActionMB::ResetCooldown() {
    _cooldownTime = Now();
    if (PresentorPrefab && !_presentorRuntime) _presentorRuntime = CreatePresenter(*PresentorPrefab, _presentorActive);
    if (IActivatableOf<float>* presenter = _presentorActive.Get()) presenter->Activate(Cooldown());
}

// The cooldown check in TryStart spaces the casts, so this can be called every frame. An unset
// target condition holds nothing back.
void PlayerActionMB::AutoCast() {
    if (!_autoCast) return;
    if (_autoCastTargetCondition && !_autoCastTargetCondition->Target()) return;
    TryStart();
}

// The asset has one slot for these parts, so when several elements share an asset the last call
// wins.
void PlayerActionMB::HandToAsset(PlayerAction* action, platform::Transform* firePoint,
                                 platform::GameObject* runtimeObject) {
    if (auto* projectile = dynamic_cast<ProjectileAttack*>(action)) {
        projectile->FirePoint = firePoint;
    } else if (auto* vector = dynamic_cast<VectorAttack*>(action)) {
        vector->Activatable = runtimeObject ? runtimeObject->GetComponent<IActivatable>() : nullptr;
    }
}

// Returns null when nothing was instantiated, and `active` then keeps its old value.
platform::GameObject* PlayerActionMB::CreatePresenter(const platform::Template& presenter,
                                                      platform::Ref<IActivatableOf<float>>& active) {
    platform::GameObject* made = platform::Instantiate(presenter);
    if (!made) return nullptr;
    if (auto* constraint = made->GetComponent<platform::PositionConstraint>()) {
        if (platform::GameObject* player = platform::GameObject::FindWithTag("Player")) {
            constraint->AddSource(platform::ConstraintSource{player->GetTransform(), 1.0f});
        }
    }
    active = made->GetComponentInChildren<IActivatableOf<float>>(true);
    return made;
}

void PlayerActionMB::Dispose() {
    ReleaseLocks();
    if (_presentorRuntime) platform::Destroy(_presentorRuntime.Get());
}

}  // namespace quillon
