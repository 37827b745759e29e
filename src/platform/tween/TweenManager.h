#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/reactive/Disposable.h"

namespace quillon::platform {

class Engine;
namespace detail {
struct TweenCore;
}

// The engine's running tweens (a per-engine service). Advances them once per frame in the tweens
// phase, on scaled or unscaled time. Tweens whose linked object was destroyed are killed without
// another call of their setter or callbacks ("safe mode"). A tween whose setter or callback throws
// is logged and killed; the others go on. Steady state allocates nothing.
class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current engine's manager; null (logged) outside an engine.
    static TweenManager* Current();

    void Add(std::shared_ptr<detail::TweenCore> tween);
    void Update(float deltaTime, float unscaledDeltaTime);

    void Kill(detail::TweenCore& tween, bool complete);
    // By target identity; the count of tweens affected.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const void* target, bool withCallbacks = true);
    int CompleteAll(bool withCallbacks = true);
    int Pause(const void* target);
    int PauseAll();
    int Play(const void* target);
    int PlayAll();
    int Restart(const void* target, bool includeDelay = true);
    bool IsTweening(const void* target, bool alsoCheckIfIsPlaying = false) const;
    int TotalActiveTweens() const;
    int TotalPlayingTweens() const;

    void MarkDirty() { dirty_ = true; }

private:
    template <class F>
    int ForTarget(const void* target, bool all, F&& fn);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    ScopedDisposable hook_;
    bool dirty_ = false;
};

}  // namespace quillon::platform
