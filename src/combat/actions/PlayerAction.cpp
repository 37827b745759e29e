/*
 * Takes an action through start, perform and finish, asking for animation step 0, 1 or 2 on the
 * way. TryStart begins a cast; if WaitForAnimationEvent is set, the cast is parked until
 * AnimationEventHappened resumes it through Start. AnimationAvailable and castPending_ carry that
 * state between the calls. The input action has its own path, built in OnEnable and rebound by
 * EnableInput.
 */
#include "combat/actions/PlayerAction.h"

#include "platform/content/Reflection.h"
#include "platform/input/InputSystem.h"

namespace quillon {

PlayerAction::~PlayerAction() = default;

bool PlayerAction::TryStart() {
    // With no event to wait for, Start can pass at once; otherwise the call below only asks for
    // the animation and returns false.
    AnimationAvailable = WaitForAnimationEvent.empty();
    castPending_ = !AnimationAvailable;
    OnTryStart.Invoke();
    return Start();
}

bool PlayerAction::Start() {
    // Comes before the gate because the animation has to play for the awaited event to arrive. A
    // resumed cast passes here a second time.
    OnDemandAnimation(0);
    if (!Available || !AnimationAvailable) return false;
    OnStart.Invoke(*this);
    return true;
}

bool PlayerAction::Perform() {
    if (!Available || !AnimationAvailable) return false;
    OnDemandAnimation(1);
    return true;
}

bool PlayerAction::Finish() {
    if (!Available || !AnimationAvailable) return false;
    OnDemandAnimation(2);
    OnFinish.Invoke();
    return true;
}

void PlayerAction::OnDemandAnimation(int index) {
    if (index < 0 || index > 255 || !PlayAnimation.HasListeners()) return;
    // Steps are optional: with a single state, start plays it while perform and finish play
    // nothing.
    if (static_cast<std::size_t>(index) >= AnimationStates.size()) return;
    // A copy, so the step stays valid even if a listener changes AnimationStates.
    const AnimationActionParamaters step = AnimationStates[static_cast<std::size_t>(index)];
    PlayAnimation.Invoke(step);
}

void PlayerAction::AnimationEventHappened(const std::string& eventName) {
    if (WaitForAnimationEvent.empty() || WaitForAnimationEvent != eventName || !castPending_) return;
    // Cleared before Start, so the same event arriving again, even from a listener, does not cast
    // twice for one TryStart.
    castPending_ = false;
    // Stays true until the next TryStart, which lets Perform and Finish through as well.
    AnimationAvailable = true;
    Start();
}

void PlayerAction::OnEnable() {
    if (action.IsEmpty()) return;
    inputAction_ = action.Build();
    // Assets may load before any engine runs (tools, content checks); the caster enables it then.
    if (platform::InputSystem::Current()) inputAction_->Enable();
}

void PlayerAction::EnableInput() {
    if (!inputAction_) return;
    // Shared assets outlive engines: re-enabling binds the action to the running one.
    inputAction_->Disable();
    inputAction_->Enable();
}

void PlayerAction::OnDisable() {
    if (inputAction_) inputAction_->Disable();
    // Drops a parked cast, so a late animation event starts nothing.
    castPending_ = false;
}

void PlayerAction::Reflect(platform::Reflection<PlayerAction>& r) {
    r.Field("InputName", &PlayerAction::InputName)
        .Field("InputType", &PlayerAction::InputType)
        .Field("ButtonInteraction", &PlayerAction::ButtonInteraction)
        .Field("UseNewInputSystem", &PlayerAction::UseNewInputSystem)
        .Field("action", &PlayerAction::action)
        .Field("AnimationStates", &PlayerAction::AnimationStates)
        .Field("WaitForAnimationEvent", &PlayerAction::WaitForAnimationEvent)
        .Field("SkillSprite", &PlayerAction::SkillSprite)
        .Field("LockRotation", &PlayerAction::LockRotation)
        .Field("LockPosition", &PlayerAction::LockPosition)
        .Field("ManaCost", &PlayerAction::_manaCost)
        .Field("Cooldown", &PlayerAction::_cooldown)
        .Field("Available", &PlayerAction::Available);
}

}  // namespace quillon
