#include "core/pause/PauseController.h"

#include <cmath>
#include <limits>

#include "core/analytics/SocialAnalytics.h"
#include "platform/loop/Engine.h"
#include "platform/object/Ref.h"
#include "platform/loop/Time.h"
#include "platform/tween/DOTween.h"

namespace quillon {

using platform::Time;

PauseController::PauseController() = default;

PauseController::~PauseController() {
    // Handles still held release after this; nobody may react to them any more.
    Unsubscribe();
}

void PauseController::Awake() {
    MonoSingleton<PauseController>::Awake();
    if (!IsSingletonInstance()) return;

    // Each subscription gets the current value (false) at once, so creation applies the running
    // state: the time scale is 1 afterwards.
    subscriptions_.Add(_pauseSemaphore.Locked().Subscribe([this](bool state) { OnPauseLockChanged(state); }));
    subscriptions_.Add(
        _immediatePauseSemaphore.Locked().Subscribe([this](bool state) { OnImmediateLockChanged(state); }));
    subscriptions_.Add(_pauseBlockSemaphore.Locked().Subscribe([this](bool state) { OnBlockChanged(state); }));

    // The social SDK's screens hide and show the game through this controller.
    platform::Ref<PauseController> self(this);
    SocialAnalytics::SetHideGameHandler([self](bool isGameShown) {
        if (PauseController* controller = self.Get()) controller->OnGameShown(isGameShown);
    });
    ownsHideGameHandler_ = true;
}

void PauseController::OnDestroy() { Unsubscribe(); }

void PauseController::Unsubscribe() {
    subscriptions_.Clear();
    timeScaleTween_.Kill();
    if (ownsHideGameHandler_) {
        ownsHideGameHandler_ = false;
        SocialAnalytics::SetHideGameHandler({});
    }
}

Lock PauseController::Pause() { return _pauseSemaphore.Take(); }
Lock PauseController::PauseImmediate() { return _immediatePauseSemaphore.Take(); }
Lock PauseController::BlockPause() { return _pauseBlockSemaphore.Take(); }

bool PauseController::ShouldBePaused() const {
    return static_cast<bool>(_pauseSemaphore) || static_cast<bool>(_immediatePauseSemaphore);
}

void PauseController::OnPauseLockChanged(bool state) {
    if (_immediatePauseSemaphore) return;
    SetPause(state, false);
}

void PauseController::OnImmediateLockChanged(bool state) {
    if (state) {
        SetPause(true, true);
    } else if (!_pauseSemaphore) {
        SetPause(false, true);
    }
    // Released while a normal pause is held: the game stays paused, without a transition.
}

void PauseController::OnBlockChanged(bool state) {
    if (state) {
        if (appQuits || gameHidden_) return;
        // Through the immediate path, so a running pause transition stops instead of driving
        // the time scale down under the block.
        _paused.SetValue(false);
        TransitionToTimeScale(1.0f, PauseOutTransitionSpeed(), true, _pauseOutEase);
        return;
    }
    if (ShouldBePaused()) SetPause(true, static_cast<bool>(_immediatePauseSemaphore));
}

void PauseController::SetPause(bool paused, bool immediate) {
    if (appQuits || _pauseBlockSemaphore) return;
    _paused.SetValue(paused);
    if (paused) {
        TransitionToTimeScale(0.0f, 1.0f / _pauseInTransitionTime, immediate, _pauseInEase);
    } else {
        TransitionToTimeScale(1.0f, 1.0f / _pauseOutTransitionTime, immediate, _pauseOutEase);
    }
}

float PauseController::TransitionTime(float target, float speed) {
    if (!(speed > std::numeric_limits<float>::denorm_min())) return 0.0f;
    return std::abs(Time::TimeScale() - target) / speed;
}

void PauseController::TransitionToTimeScale(float target, float speed, bool immediate, platform::Ease ease) {
    if (!immediate) {
        const float duration = TransitionTime(target, speed);
        if (duration >= Time::FixedUnscaledDeltaTime()) {
            StartTimeScaleTween(target, duration, ease);
            return;
        }
    }
    timeScaleTween_.Pause();
    Time::SetTimeScale(target);
}

void PauseController::StartTimeScaleTween(float target, float duration, platform::Ease ease) {
    timeScaleTarget_ = target;
    if (!timeScaleTween_.IsActive()) {
        timeScaleTween_ = platform::DOTween::To<float>(
                              [] { return Time::TimeScale(); },
                              [](float scale) { Time::SetTimeScale(std::max(0.0f, scale)); }, target, duration)
                              .SetUpdate(true)
                              .SetAutoKill(false)
                              .SetLink(this)
                              .OnComplete([this] { Time::SetTimeScale(timeScaleTarget_); });
    }
    timeScaleTween_.SetEase(ease).ChangeValues(Time::TimeScale(), target, duration);
    timeScaleTween_.Restart();
}

void PauseController::OnApplicationFocus(bool hasFocus) {
    if (appQuits || !_pauseOnFocusLost) return;
    if (!hasFocus) {
        focusLock = PauseImmediate();  // a handle held there is released by the replacement
    } else {
        focusLock.Dispose();
    }
}

void PauseController::OnApplicationPause(bool paused) {
    if (appQuits || !_pauseOnApplicationPause) return;
    if (paused) {
        pauseLock = PauseImmediate();
    } else {
        pauseLock.Dispose();
    }
}

void PauseController::OnApplicationQuit() { appQuits = true; }

void PauseController::OnGameShown(bool isGameShown) {
    if (!isGameShown) {
        gameHidden_ = true;
        hiddenLock = PauseImmediate();
        // A hidden game stands still, whatever else holds or blocks a pause (and after quit too).
        timeScaleTween_.Pause();
        Time::SetTimeScale(0.0f);
        return;
    }
    if (!gameHidden_) return;
    gameHidden_ = false;
    // Releasing the hide's own pause resumes unless another pause is held.
    hiddenLock.Dispose();
    if (appQuits) return;
    // Under a block other pauses do not apply, so the block's running state comes back.
    if (_pauseBlockSemaphore) {
        _paused.SetValue(false);
        TransitionToTimeScale(1.0f, PauseOutTransitionSpeed(), true, _pauseOutEase);
    }
}

}  // namespace quillon
