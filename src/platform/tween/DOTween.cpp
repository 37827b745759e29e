/*
 * Creates tweens and forwards control calls to the current TweenManager. New cores pass through
 * Register, which hands them to the manager that runs them. Without a current manager, control
 * calls return 0 or false and new tweens are inert, so callers need no check of their own.
 */
#include "platform/tween/DOTween.h"

#include "platform/text/TextFormat.h"

namespace quillon::platform {

void DOTween::Register(const std::shared_ptr<detail::TweenCore>& core) {
    if (TweenManager* m = TweenManager::Current()) {
        m->Add(core);
    } else {
        core->Active = false;  // no engine: an inert handle
        core->Playing = false;
    }
}

platform::Sequence DOTween::MakeSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    Register(core);
    return platform::Sequence(core);
}

Tweener<int> DOTween::Counter(int from, int to, float duration, std::function<void(const std::string&)> setText) {
    struct State {
        int Value;
        bool Shown = false;
    };
    // Getter and setter share this state, which lives on the heap because the tween outlives this
    // call.
    auto state = std::make_shared<State>(State{from});
    auto tween = To<int>([state] { return state->Value; },
                         [state, setText = std::move(setText)](int v) {
                             // Skips frames in which the whole number has not changed. Shown lets
                             // the first value through even when it equals the start, so counting
                             // from 5 to 5 still writes "5".
                             if (state->Shown && v == state->Value) return;
                             state->Value = v;
                             state->Shown = true;
                             if (setText) setText(ToString(FormatArg(v), "#,0"));
                         },
                         to, duration);
    return tween.SetEase(Ease::Linear);
}

namespace {
// Shared path for manager calls that take a target and a flag; the result is 0 when there is no
// manager.
int WithManager(int (TweenManager::*fn)(const void*, bool), const void* target, bool flag) {
    TweenManager* m = TweenManager::Current();
    return m ? (m->*fn)(target, flag) : 0;
}
}  // namespace

int DOTween::Kill(const void* target, bool complete) {
    // The cast selects the overload of Kill that takes a target and a flag.
    return WithManager(static_cast<int (TweenManager::*)(const void*, bool)>(&TweenManager::Kill), target, complete);
}
int DOTween::KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}
int DOTween::Complete(const void* target, bool withCallbacks) {
    return WithManager(&TweenManager::Complete, target, withCallbacks);
}
int DOTween::CompleteAll(bool withCallbacks) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CompleteAll(withCallbacks) : 0;
}
int DOTween::Pause(const void* target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Pause(target) : 0;
}
int DOTween::PauseAll() {
    TweenManager* m = TweenManager::Current();
    return m ? m->PauseAll() : 0;
}
int DOTween::Play(const void* target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Play(target) : 0;
}
int DOTween::PlayAll() {
    TweenManager* m = TweenManager::Current();
    return m ? m->PlayAll() : 0;
}
int DOTween::Restart(const void* target, bool includeDelay) {
    return WithManager(&TweenManager::Restart, target, includeDelay);
}
bool DOTween::IsTweening(const void* target, bool alsoCheckIfIsPlaying) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(target, alsoCheckIfIsPlaying);
}
int DOTween::TotalActiveTweens() {
    TweenManager* m = TweenManager::Current();
    return m ? m->TotalActiveTweens() : 0;
}
int DOTween::TotalPlayingTweens() {
    TweenManager* m = TweenManager::Current();
    return m ? m->TotalPlayingTweens() : 0;
}

// The delay is an empty sequence whose length is the delay, with the callback run on its
// completion. A negative delay counts as 0.
Tween DOVirtual::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    auto core = std::make_shared<detail::SequenceCore>();
    core->Duration = delay < 0.0f ? 0.0f : delay;
    DOTween::Register(core);
    Tween t(core);
    // Update mode and callback are set after Register, which is in time because registering only
    // hands the core over.
    t.SetUpdate(ignoreTimeScale).OnComplete(std::move(callback)).SetEase(Ease::Linear);
    return t;
}

Tweener<float> DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // There is no outside object to read from, so this shared float serves as the tweened value:
    // the getter reads it and the setter writes it before calling onUpdate.
    auto value = std::make_shared<float>(from);
    return DOTween::To<float>([value] { return *value; },
                              [value, onUpdate = std::move(onUpdate)](float v) {
                                  *value = v;
                                  if (onUpdate) onUpdate(v);
                              },
                              to, duration);
}

}  // namespace quillon::platform
