#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "platform/loop/Routine.h"
#include "platform/loop/Task.h"
#include "platform/tween/TweenCore.h"

namespace quillon::platform {

class Object;

// `co_await tween.WaitForCompletion();` in a routine or task: goes on once the tween has
// completed or was killed (at once when it already has).
struct TweenCompletionAwaiter {
    std::shared_ptr<detail::TweenCore> Core;
    static bool Done(void* self) {
        const auto& c = static_cast<TweenCompletionAwaiter*>(self)->Core;
        return !c || !c->Active || c->Complete;
    }
    bool await_ready() { return Done(this); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Enqueue(detail::CurrentScheduler(), h, detail::WaitKind::Predicate, 0.0, &TweenCompletionAwaiter::Done, this);
    }
    void await_resume() const noexcept {}
};

// A handle to a running tween or sequence. Copies share the tween; an empty or killed handle
// reads as not active and ignores every call. Settings return the handle for chaining.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // --- state ---
    bool Valid() const { return core_ != nullptr; }
    bool IsActive() const { return core_ && core_->Active; }
    bool IsPlaying() const { return IsActive() && core_->Playing; }
    bool IsComplete() const { return core_ && core_->Complete; }
    bool IsBackwards() const { return core_ && core_->Backwards; }
    bool IsInSequence() const { return core_ && core_->Parent != nullptr; }
    // Seconds played past the delay: across all loops, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float ElapsedDelay() const { return core_ ? core_->DelayElapsed : 0.0f; }
    float Delay() const { return core_ ? core_->Delay : 0.0f; }
    int CompletedLoops() const { return core_ ? core_->CompletedLoops : 0; }
    int Loops() const { return core_ ? core_->Loops : 0; }
    const void* Target() const { return core_ ? core_->Target : nullptr; }

    // --- control ---
    // Kills the tween; with `complete` it first jumps to its end (running OnComplete).
    void Kill(bool complete = false);
    void Pause();
    void Play();
    void TogglePause();
    // Jumps to the end. Endless loops end at the end of the current loop.
    void Complete(bool withCallbacks = true);
    // From the start again (values go back to the start at once), playing forwards.
    void Restart(bool includeDelay = true, float changeDelayTo = -1.0f);
    // Back to the start, paused.
    void Rewind(bool includeDelay = true);
    void PlayForward();
    void PlayBackwards();
    // Jumps to `to` seconds past the delay (all loops); plays on when `andPlay`, else pauses.
    void Goto(float to, bool andPlay = false);

    // --- settings ---
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // true: runs on unscaled time (goes on while the time scale is 0).
    Tween& SetUpdate(bool ignoreTimeScale);
    // The duration given at creation is a speed in units per second instead.
    Tween& SetSpeedBased(bool speedBased = true);
    // false: the tween stays alive (paused at its end) when it completes, for reuse.
    Tween& SetAutoKill(bool autoKill = true);
    Tween& SetRelative(bool relative = true);
    // Identity used by DOTween::Kill(target) and the like: any pointer.
    Tween& SetTarget(const void* target);
    // The tween dies, without calling its setter, once `obj` is destroyed.
    Tween& SetLink(Object* obj);
    Tween& SetLink(std::weak_ptr<const void> data);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnPlay(std::function<void()> fn);
    Tween& OnPause(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);
    Tween& OnRewind(std::function<void()> fn);

    TweenCompletionAwaiter WaitForCompletion() const { return TweenCompletionAwaiter{core_}; }
    Task<void> AsyncWaitForCompletion() const;

    detail::TweenCore* Core() const { return core_.get(); }
    const std::shared_ptr<detail::TweenCore>& SharedCore() const { return core_; }
    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

// The settings again, returning the derived handle (so chains keep their type).
#define QUILLON_TWEEN_FLUENT(Self)                                                                      \
    Self& SetEase(Ease e) { return (Tween::SetEase(e), *this); }                                        \
    Self& SetEase(Ease e, float a, float p = 0.0f) { return (Tween::SetEase(e, a, p), *this); }         \
    Self& SetEase(const AnimationCurve& c) { return (Tween::SetEase(c), *this); }                       \
    Self& SetDelay(float s) { return (Tween::SetDelay(s), *this); }                                     \
    Self& SetLoops(int n, LoopType t = LoopType::Restart) { return (Tween::SetLoops(n, t), *this); }    \
    Self& SetUpdate(bool u) { return (Tween::SetUpdate(u), *this); }                                    \
    Self& SetSpeedBased(bool b = true) { return (Tween::SetSpeedBased(b), *this); }                     \
    Self& SetAutoKill(bool b = true) { return (Tween::SetAutoKill(b), *this); }                         \
    Self& SetRelative(bool b = true) { return (Tween::SetRelative(b), *this); }                         \
    Self& SetTarget(const void* t) { return (Tween::SetTarget(t), *this); }                             \
    Self& SetLink(Object* o) { return (Tween::SetLink(o), *this); }                                     \
    Self& SetLink(std::weak_ptr<const void> d) { return (Tween::SetLink(std::move(d)), *this); }        \
    Self& OnStart(std::function<void()> f) { return (Tween::OnStart(std::move(f)), *this); }            \
    Self& OnPlay(std::function<void()> f) { return (Tween::OnPlay(std::move(f)), *this); }              \
    Self& OnPause(std::function<void()> f) { return (Tween::OnPause(std::move(f)), *this); }            \
    Self& OnUpdate(std::function<void()> f) { return (Tween::OnUpdate(std::move(f)), *this); }          \
    Self& OnStepComplete(std::function<void()> f) { return (Tween::OnStepComplete(std::move(f)), *this); } \
    Self& OnComplete(std::function<void()> f) { return (Tween::OnComplete(std::move(f)), *this); }      \
    Self& OnKill(std::function<void()> f) { return (Tween::OnKill(std::move(f)), *this); }              \
    Self& OnRewind(std::function<void()> f) { return (Tween::OnRewind(std::move(f)), *this); }

// A tween of a value of type T, with access to its start and end values.
template <class T>
class Tweener : public Tween {
public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<detail::TweenerCore<T>> core) : Tween(core) {}

    QUILLON_TWEEN_FLUENT(Tweener)

    T StartValue() const { return Typed() ? Typed()->Start : T{}; }
    T EndValue() const { return Typed() ? Typed()->End : T{}; }

    // Rounds the value to whole numbers.
    Tweener& SetSnapping(bool snapping = true) {
        if (auto* c = Typed()) c->Snapping = snapping;
        return *this;
    }
    // Tweens from `EndValue` (or the current value plus it when `relative`) to the current value;
    // the value jumps there at once.
    Tweener& From(bool relative = false);
    // Tweens from `fromValue` to the end value; sets it at once when `setImmediately`.
    Tweener& From(T fromValue, bool setImmediately = true, bool relative = false);

    // New end value; the tween goes back to its start and plays on. With `snapStartValue` the start
    // is taken again from the current value. A speed-based tween's duration follows the new distance.
    Tweener& ChangeEndValue(T newEnd, bool snapStartValue = false) { return ChangeEndValue(newEnd, -1.0f, snapStartValue); }
    Tweener& ChangeEndValue(T newEnd, float newDuration, bool snapStartValue = false);
    Tweener& ChangeStartValue(T newStart, float newDuration = -1.0f);
    // Both values; for a speed-based tween `newDuration` is the new speed.
    Tweener& ChangeValues(T newStart, T newEnd, float newDuration = -1.0f);

    detail::TweenerCore<T>* Typed() const {
        return IsActive() ? static_cast<detail::TweenerCore<T>*>(core_.get()) : nullptr;
    }

private:
    void Rewound(float newDuration) {
        auto* c = Typed();
        if (newDuration >= 0.0f) {
            if (c->SpeedBased) {
                c->Speed = newDuration;
            } else {
                c->Duration = newDuration;
            }
        }
        c->FinishValues();
        c->Elapsed = 0.0;
        c->CompletedLoops = 0;
        c->Complete = false;
    }
};

// Tweens and callbacks placed on one time line.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

    QUILLON_TWEEN_FLUENT(Sequence)

    // After everything added so far.
    Sequence& Append(const Tween& tween);
    // At the start of the last tween appended or inserted.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    // Before everything (all else moves later by its length).
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);

private:
    detail::SequenceCore* Seq() const {
        return IsActive() ? static_cast<detail::SequenceCore*>(core_.get()) : nullptr;
    }
    bool CanAdd(const Tween& tween) const;
    void Place(double at, const Tween& tween);
};

template <class T>
Tweener<T>& Tweener<T>::From(bool relative) {
    auto* c = Typed();
    if (!c) return *this;
    T current{};
    if (!c->Get(current)) return *this;
    using V = detail::TweenValue<T>;
    c->Start = relative ? V::Add(current, c->EndInput) : c->EndInput;
    c->End = current;
    c->FinishValues();
    c->Set(c->Start);
    return *this;
}

template <class T>
Tweener<T>& Tweener<T>::From(T fromValue, bool setImmediately, bool relative) {
    auto* c = Typed();
    if (!c) return *this;
    T current{};
    if (!c->Get(current)) return *this;
    using V = detail::TweenValue<T>;
    c->Start = relative ? V::Add(current, fromValue) : fromValue;
    c->End = c->Relative ? V::Add(current, c->EndInput) : c->EndInput;
    c->FinishValues();
    if (setImmediately) c->Set(c->Start);
    return *this;
}

template <class T>
Tweener<T>& Tweener<T>::ChangeEndValue(T newEnd, float newDuration, bool snapStartValue) {
    auto* c = Typed();
    if (!c) return *this;
    c->EndInput = newEnd;
    c->End = newEnd;
    if (snapStartValue || !c->StartupDone) {
        if (!c->StartupDone) c->Relative = false;
        T current{};
        if (!c->Get(current)) return *this;
        c->Start = current;
    }
    Rewound(newDuration);
    return *this;
}

template <class T>
Tweener<T>& Tweener<T>::ChangeStartValue(T newStart, float newDuration) {
    auto* c = Typed();
    if (!c) return *this;
    if (!c->StartupDone) {
        T current{};
        if (!c->Get(current)) return *this;
        c->End = c->Relative ? detail::TweenValue<T>::Add(current, c->EndInput) : c->EndInput;
    }
    c->Start = newStart;
    Rewound(newDuration);
    return *this;
}

template <class T>
Tweener<T>& Tweener<T>::ChangeValues(T newStart, T newEnd, float newDuration) {
    auto* c = Typed();
    if (!c) return *this;
    c->Start = newStart;
    c->EndInput = newEnd;
    c->End = newEnd;
    c->Relative = false;
    Rewound(newDuration);
    return *this;
}

}  // namespace quillon::platform
