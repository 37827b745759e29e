#pragma once

// The state behind tween handles. Game code uses Tween.h and DOTween.h; this is what the
// handles, the manager and sequences share.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"
#include "platform/tween/Ease.h"

namespace quillon::platform {

class TweenManager;

namespace detail {

struct SequenceCore;

// One tween or sequence. Times are in seconds: `Elapsed` counts from the end of the delay over
// all loops; `Duration` is one loop.
struct TweenCore {
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // --- settings ---
    float Duration = 0.0f;
    float Speed = 0.0f;  // speed-based tweens: units per second; the duration follows at start-up
    float Delay = 0.0f;
    int Loops = 1;  // -1: forever
    LoopType Loop = LoopType::Restart;
    Ease EaseType = DEFAULT_EASE;
    std::shared_ptr<const AnimationCurve> EaseCurve;
    float Overshoot = DEFAULT_OVERSHOOT;
    float Period = 0.0f;
    bool Unscaled = false;
    bool SpeedBased = false;
    bool AutoKill = true;
    bool Relative = false;
    const void* Target = nullptr;  // identity for kill/complete by target; never dereferenced
    Ref<Object> Link;              // engine object the tween dies with
    bool HasLink = false;
    std::weak_ptr<const void> WeakLink;  // data object (a material...) the tween dies with
    bool HasWeakLink = false;

    // --- state ---
    TweenManager* Manager = nullptr;
    SequenceCore* Parent = nullptr;
    bool IsSequence = false;
    bool Active = true;  // false once killed
    bool Playing = true;
    bool Backwards = false;
    bool StartupDone = false;
    bool Started = false;  // OnStart ran
    bool DelayDone = false;
    bool Complete = false;
    float DelayElapsed = 0.0f;
    double Elapsed = 0.0;
    int CompletedLoops = 0;

    std::function<void()> OnStart, OnPlay, OnPause, OnUpdate, OnStepComplete, OnComplete, OnKill, OnRewind;

    // --- behaviour ---
    bool TargetAlive() const;
    double FullDuration() const;  // infinity for endless loops
    float EasedAt(float position) const;
    // Advances by one frame's delta (top-level tweens).
    void Advance(float dt);
    // Moves to `to` seconds past the delay and applies the value; runs the callbacks.
    void GotoElapsed(double to, bool callbacks = true);
    // Inside a sequence: `local` counts from the nested tween's own start, its delay included.
    void GotoNested(double local);
    // Start-up without playing (captures start values). False when the target is gone.
    bool EnsureStartup();
    // Marks the tween dead and runs OnKill (not when `silent`), nested tweens first.
    void MarkKilled(bool silent);
    // Drops every callback, getter and setter (run only outside any callback).
    virtual void ReleaseFunctions();
    // Forget the manager (it is going away): the tween reads as killed.
    void Detach();

    virtual bool Startup() = 0;
    virtual void Apply(int loop, float position) = 0;
    virtual void ResetPlayback() {}
};

// Value arithmetic per tweened type.
template <class T>
struct TweenValue {
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, float k) { return a * k; }
    static float Distance(const T& a, const T& b) {
        if constexpr (std::is_arithmetic_v<T>) {
            return static_cast<float>(std::fabs(static_cast<double>(b) - static_cast<double>(a)));
        } else {
            return glm::length(b - a);
        }
    }
    static T At(const T& start, const T& change, float t) {
        if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(std::llround(static_cast<double>(start) + static_cast<double>(change) * t));
        } else if constexpr (std::is_arithmetic_v<T>) {
            return static_cast<T>(start + change * t);
        } else {
            return start + change * t;
        }
    }
    static T Snap(const T& v) {
        if constexpr (std::is_floating_point_v<T>) {
            return std::round(v);
        } else if constexpr (std::is_integral_v<T>) {
            return v;
        } else {
            return glm::round(v);
        }
    }
};

template <>
struct TweenValue<Color> {
    static Color Add(const Color& a, const Color& b) { return a + b; }
    static Color Sub(const Color& a, const Color& b) { return a - b; }
    static Color Scale(const Color& a, float k) { return a * k; }
    static float Distance(const Color& a, const Color& b) { return glm::length((b - a).ToVector4()); }
    static Color At(const Color& start, const Color& change, float t) { return start + change * t; }
    static Color Snap(const Color& v) { return v; }
};

template <>
struct TweenValue<Quaternion> {
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
    static Quaternion Sub(const Quaternion& a, const Quaternion& b) { return glm::inverse(b) * a; }
    static Quaternion Scale(const Quaternion& a, float) { return a; }
    static float Distance(const Quaternion& a, const Quaternion& b) {
        const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
        return glm::degrees(2.0f * std::acos(d > 1.0f ? 1.0f : d));
    }
    // `change` is unused: rotations are slerped from start to end.
    static Quaternion Snap(const Quaternion& v) { return v; }
};

// A tween of one value through a getter and a setter.
template <class T>
struct TweenerCore final : TweenCore {
    using Values = TweenValue<T>;

    std::function<T()> Getter;
    std::function<void(T)> Setter;
    T EndInput{};  // as given (relative tweens add it to the start)
    T Start{};
    T End{};
    T Change{};
    T LastApplied{};
    bool Snapping = false;
    bool Blendable = false;  // applies differences, so several tweens can share one value
    // A path instead of a straight line (punch, shake): the offset from the start at eased t.
    std::function<T(float)> Path;

    bool Get(T& out) const {
        if (!TargetAlive() || !Getter) return false;
        out = Getter();
        return true;
    }
    void Set(const T& v) {
        if (!TargetAlive() || !Setter) return;
        Setter(v);
    }
    void FinishValues() {
        if constexpr (std::is_same_v<T, Quaternion>) {
            Change = T{};
        } else {
            Change = Values::Sub(End, Start);
        }
        if (SpeedBased) Duration = Speed > 0.0f ? Values::Distance(Start, End) / Speed : 0.0f;
        LastApplied = Start;
        StartupDone = true;
    }
    bool Startup() override {
        T current{};
        if (!Get(current)) return false;
        Start = current;
        End = Relative ? Values::Add(Start, EndInput) : EndInput;
        FinishValues();
        return true;
    }
    T ValueAt(int loop, float position) const {
        float p = position;
        if (Loop == LoopType::Yoyo && (loop & 1)) p = Duration - p;
        const float e = EasedAt(p);
        T v;
        if (Path) {
            v = Values::Add(Start, Path(e));
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            v = glm::slerp(Start, End, e);
        } else {
            v = Values::At(Start, Change, e);
            if (Loop == LoopType::Incremental && loop > 0) v = Values::Add(v, Values::Scale(Change, static_cast<float>(loop)));
        }
        return Snapping ? Values::Snap(v) : v;
    }
    void Apply(int loop, float position) override {
        const T v = ValueAt(loop, position);
        if (Blendable) {
            T current{};
            if (!Get(current)) return;
            Set(Values::Add(current, Values::Sub(v, LastApplied)));
            LastApplied = v;
        } else {
            Set(v);
        }
    }
    void ReleaseFunctions() override {
        TweenCore::ReleaseFunctions();
        Getter = nullptr;
        Setter = nullptr;
        Path = nullptr;
    }
};

// An ordered set of tweens and callbacks on one time line.
struct SequenceCore final : TweenCore {
    struct Item {
        double StartTime = 0.0;
        double Length = 0.0;
        std::shared_ptr<TweenCore> Nested;  // null for a callback
        std::function<void()> Callback;
    };
    std::vector<Item> Items;
    double LastStart = 0.0;  // where Join puts the next tween
    double Cursor = -1.0;    // last position walked in the current loop; -1: none yet
    int CursorLoop = 0;

    SequenceCore() { IsSequence = true; }
    bool Startup() override {
        StartupDone = true;
        return true;
    }
    void Apply(int loop, float position) override;
    void ResetPlayback() override;
    void ReleaseFunctions() override;
    void Walk(double to, bool callbacks);
    void Extend(double end);
};

}  // namespace detail
}  // namespace quillon::platform
