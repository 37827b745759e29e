/*
 * Keeps the list of live tweens and advances it once per frame from an engine phase hook. Killing
 * only marks a tween inactive; the entry stays in the list until Compact runs at the end of an
 * Update, which lets callbacks kill or add tweens while the list is being walked. The bulk
 * operations share ForTarget for the walk and hand each match to a temporary Tween handle or to
 * Kill. Tweens with a parent sequence are skipped throughout, since the sequence drives them.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenCore.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform {

TweenManager::TweenManager(Engine& engine) {
    tweens_.reserve(64);
    hook_.Reset(engine.AddPhaseHook(EnginePhase::Tweens, [this] { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); }));
}

// The hook goes first so that no further Update can reach this object. Handles may share ownership
// of a tween and outlive the manager, so each one is detached before the list is dropped.
TweenManager::~TweenManager() {
    hook_.Reset();
    for (auto& t : tweens_) t->Detach();
    tweens_.clear();
}

TweenManager* TweenManager::Current() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("Tweens need a running engine; no tween is made. Make tweens while an engine is current");
        return nullptr;
    }
    return &engine->Service<TweenManager>();
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (!tween) return;
    tween->Manager = this;
    tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Tweens made by callbacks during this pass wait for the next frame.
    const std::size_t count = tweens_.size();
    // By index, because a callback may add a tween and make the vector reallocate. Indexes below
    // count stay valid since entries are removed only in Compact.
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = tweens_[i].get();
        if (!t->Active || t->Parent || !t->Playing) continue;
        // Checked before Advance, so the setter is not reached for a destroyed object; the kill is
        // silent, so OnKill does not run either.
        if (!t->TargetAlive()) {
            t->MarkKilled(true);
            dirty_ = true;
            continue;
        }
        if (!RunGuarded("Tween update failed, tween killed", [&] { t->Advance(t->Unscaled ? unscaledDeltaTime : deltaTime); })) {
            t->MarkKilled(true);
            dirty_ = true;
        }
    }
    if (dirty_) Compact();
}

void TweenManager::Compact() {
    // Cleared first, so that a kill set off while captured objects are released below leaves the
    // mark set for the next pass.
    dirty_ = false;
    for (auto& t : tweens_) {
        // Breaks reference cycles through captured handles. A tween taken over by a sequence
        // leaves the list too but keeps its functions, which the sequence still needs.
        if (!t->Active && !t->Parent) t->ReleaseFunctions();
    }
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) { return !t->Active || t->Parent; });
}

void TweenManager::Kill(detail::TweenCore& tween, bool complete) {
    if (!tween.Active) return;
    if (tween.Parent) {
        Log::Warning("A tween inside a sequence is killed with its sequence, not on its own");
        return;
    }
    if (complete) {
        // Completing goes through a handle, which needs shared ownership, so the owning pointer is
        // looked up in the list. A tween not found there is killed without being completed.
        Tween handle(std::shared_ptr<detail::TweenCore>{});
        for (auto& t : tweens_) {
            if (t.get() == &tween) {
                handle = Tween(t);
                break;
            }
        }
        if (handle.Valid()) handle.Complete(true);
    }
    tween.MarkKilled(false);
    dirty_ = true;
}

template <class F>
int TweenManager::ForTarget(const void* target, bool all, F&& fn) {
    int n = 0;
    // Fixed up front, so tweens added by fn are not visited. The return value counts only the
    // calls where fn reported a change.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto t = tweens_[i];  // kept alive through the call
        if (!t->Active || t->Parent) continue;
        if (!all && t->Target != target) continue;
        if (fn(t)) ++n;
    }
    return n;
}

int TweenManager::Kill(const void* target, bool complete) {
    // Tweens without a target hold null, so a null argument would otherwise match all of those;
    // the other by-target calls return early for the same reason.
    if (!target) return 0;
    return ForTarget(target, false, [&](const std::shared_ptr<detail::TweenCore>& t) {
        Kill(*t, complete);
        return true;
    });
}

int TweenManager::KillAll(bool complete) {
    return ForTarget(nullptr, true, [&](const std::shared_ptr<detail::TweenCore>& t) {
        Kill(*t, complete);
        return true;
    });
}

int TweenManager::Complete(const void* target, bool withCallbacks) {
    if (!target) return 0;
    return ForTarget(target, false, [&](const std::shared_ptr<detail::TweenCore>& t) {
        // A finished tween can still be listed when it is not killed automatically; it is neither
        // completed again nor counted.
        if (t->Complete) return false;
        Tween(t).Complete(withCallbacks);
        return true;
    });
}

int TweenManager::CompleteAll(bool withCallbacks) {
    return ForTarget(nullptr, true, [&](const std::shared_ptr<detail::TweenCore>& t) {
        if (t->Complete) return false;
        Tween(t).Complete(withCallbacks);
        return true;
    });
}

int TweenManager::Pause(const void* target) {
    if (!target) return 0;
    return ForTarget(target, false, [](const std::shared_ptr<detail::TweenCore>& t) {
        if (!t->Playing) return false;
        Tween(t).Pause();
        return true;
    });
}

int TweenManager::PauseAll() {
    return ForTarget(nullptr, true, [](const std::shared_ptr<detail::TweenCore>& t) {
        if (!t->Playing) return false;
        Tween(t).Pause();
        return true;
    });
}

int TweenManager::Play(const void* target) {
    if (!target) return 0;
    return ForTarget(target, false, [](const std::shared_ptr<detail::TweenCore>& t) {
        // A completed tween is left alone here; Restart has no such check and also takes finished
        // ones.
        if (t->Playing || t->Complete) return false;
        Tween(t).Play();
        return true;
    });
}

int TweenManager::PlayAll() {
    return ForTarget(nullptr, true, [](const std::shared_ptr<detail::TweenCore>& t) {
        if (t->Playing || t->Complete) return false;
        Tween(t).Play();
        return true;
    });
}

int TweenManager::Restart(const void* target, bool includeDelay) {
    if (!target) return 0;
    return ForTarget(target, false, [&](const std::shared_ptr<detail::TweenCore>& t) {
        Tween(t).Restart(includeDelay);
        return true;
    });
}

bool TweenManager::IsTweening(const void* target, bool alsoCheckIfIsPlaying) const {
    if (!target) return false;
    for (const auto& t : tweens_) {
        if (!t->Active || t->Parent || t->Target != target) continue;
        if (t->Complete) continue;
        // A paused tween counts as tweening unless the caller asks for playing ones only.
        if (!alsoCheckIfIsPlaying || t->Playing) return true;
    }
    return false;
}

int TweenManager::TotalActiveTweens() const {
    int n = 0;
    // Includes paused and finished tweens that have not been killed.
    for (const auto& t : tweens_) n += (t->Active && !t->Parent) ? 1 : 0;
    return n;
}

int TweenManager::TotalPlayingTweens() const {
    int n = 0;
    for (const auto& t : tweens_) n += (t->Active && !t->Parent && t->Playing) ? 1 : 0;
    return n;
}

}  // namespace quillon::platform
