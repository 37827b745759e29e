#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace quillon::platform {

// Making and managing tweens. A tween starts playing at once (in this frame's tweens phase when
// made before it); its start value is read when it starts, after its delay.
class DOTween {
public:
    DOTween() = delete;

    template <class T>
    using Getter = std::type_identity_t<std::function<T()>>;
    template <class T>
    using Setter = std::type_identity_t<std::function<void(T)>>;

    // A tween of any value through a getter and a setter (float, int, Vector2/3/4, Quaternion, Color).
    template <class T>
    static Tweener<T> To(Getter<T> getter, Setter<T> setter, T endValue, float duration);
    // As To, but applies only the difference of each step, so several tweens can add up on one value.
    template <class T>
    static Tweener<T> ToBlendable(Getter<T> getter, Setter<T> setter, T endValue, float duration);
    // A tween along a path: the value is start + path(eased progress) (punches and shakes).
    template <class T>
    static Tweener<T> ToPath(Getter<T> getter, Setter<T> setter, std::function<T(float)> path, float duration);

    static platform::Sequence MakeSequence();
    // An empty sequence (name as in the usual API).
    static platform::Sequence Sequence() { return MakeSequence(); }

    // Counts from `from` to `to`, giving each new whole number as text with thousands separators
    // ("12,345") to `setText`.
    static Tweener<int> Counter(int from, int to, float duration, std::function<void(const std::string&)> setText);

    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const void* target, bool withCallbacks = true);
    static int CompleteAll(bool withCallbacks = true);
    static int Pause(const void* target);
    static int PauseAll();
    static int Play(const void* target);
    static int PlayAll();
    static int Restart(const void* target, bool includeDelay = true);
    static bool IsTweening(const void* target, bool alsoCheckIfIsPlaying = false);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // Registers a tween made by hand with the current engine's manager.
    static void Register(const std::shared_ptr<detail::TweenCore>& core);
};

// The target-based calls as free functions for shortcut modules: DOKill(image), DOComplete(camera).
inline int DOKill(const void* target, bool complete = false) { return DOTween::Kill(target, complete); }
inline int DOComplete(const void* target, bool withCallbacks = true) { return DOTween::Complete(target, withCallbacks); }
inline int DOPause(const void* target) { return DOTween::Pause(target); }
inline int DOPlay(const void* target) { return DOTween::Play(target); }
inline int DORestart(const void* target) { return DOTween::Restart(target); }

class DOVirtual {
public:
    DOVirtual() = delete;
    // Calls `callback` after `delay` seconds; by default on unscaled time.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
    // A float from `from` to `to` given to `onUpdate` each frame.
    static Tweener<float> Float(float from, float to, float duration, std::function<void(float)> onUpdate);
};

template <class T>
Tweener<T> DOTween::To(Getter<T> getter, Setter<T> setter, T endValue, float duration) {
    auto core = std::make_shared<detail::TweenerCore<T>>();
    core->Getter = std::move(getter);
    core->Setter = std::move(setter);
    core->EndInput = endValue;
    core->End = endValue;
    core->Duration = duration < 0.0f ? 0.0f : duration;
    Register(core);
    return Tweener<T>(core);
}

template <class T>
Tweener<T> DOTween::ToBlendable(Getter<T> getter, Setter<T> setter, T endValue, float duration) {
    auto t = To<T>(std::move(getter), std::move(setter), endValue, duration);
    if (auto* c = t.Typed()) c->Blendable = true;
    return t;
}

template <class T>
Tweener<T> DOTween::ToPath(Getter<T> getter, Setter<T> setter, std::function<T(float)> path, float duration) {
    auto t = To<T>(std::move(getter), std::move(setter), T{}, duration);
    if (auto* c = t.Typed()) {
        c->Path = std::move(path);
        c->Relative = true;  // the end is the start: a path returns to it
        c->EaseType = Ease::Linear;
    }
    return t;
}

}  // namespace quillon::platform
