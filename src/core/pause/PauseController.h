#pragma once

#include "platform/reactive/Disposable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/content/ContentFields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "shared/BinarySemaphore.h"
#include "shared/Lock.h"
#include "shared/MonoSingleton.h"

namespace quillon {

// Pauses and resumes the whole game by moving the global time scale between 1 and 0. It is the
// one component that eases the time scale (with one engine tween on unscaled time, kept for reuse).
//
// Any number of requesters hold pause handles at once; the game runs again when every handle is
// released. A normal pause eases down (0.5 s for a full pause) and back up (2 s), on real time;
// an immediate pause sets the time scale at once. While a block handle is held the game runs and
// pause changes are refused. Focus loss, the application being sent to the background and the
// social SDK hiding the game each hold an immediate pause. After the quit notification nothing
// changes any more.
class PauseController final : public MonoSingleton<PauseController> {
    QUILLON_COMPONENT(PauseController)

public:
    PauseController();
    ~PauseController() override;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    [[nodiscard]] Lock Pause();
    [[nodiscard]] Lock PauseImmediate();
    [[nodiscard]] Lock BlockPause();

    // The last pause state applied.
    const platform::IReadOnlyReactiveProperty<bool>& Paused() const { return _paused; }
    bool ShouldBePaused() const;
    // Time-scale units per unscaled second.
    float PauseInTransitionSpeed() const { return 1.0f / _pauseInTransitionTime; }
    float PauseOutTransitionSpeed() const { return 1.0f / _pauseOutTransitionTime; }

    void SetPause(bool paused, bool immediate);
    void TransitionToTimeScale(float target, float speed, bool immediate, platform::Ease ease);
    // Seconds a transition to `target` takes at `speed`; 0 for a speed too small to move.
    static float TransitionTime(float target, float speed);

    // The social SDK's hide-game callback. Hidden sets the time scale to 0 at once and holds an
    // immediate pause, even under a block or after quit; shown releases that pause, which resumes
    // only when no other pause is held (under a block: the block's running state), and nothing
    // resumes after quit.
    void OnGameShown(bool isGameShown);

    // Whether the time-scale transition is running.
    bool IsTransitioning() const { return timeScaleTween_.IsPlaying() && !timeScaleTween_.IsComplete(); }

    // Authored settings (defaults as shipped).
    float PauseInTransitionTime() const { return _pauseInTransitionTime; }
    void SetPauseInTransitionTime(float seconds) { _pauseInTransitionTime = seconds; }
    float PauseOutTransitionTime() const { return _pauseOutTransitionTime; }
    void SetPauseOutTransitionTime(float seconds) { _pauseOutTransitionTime = seconds; }
    void SetPauseInEase(platform::Ease ease) { _pauseInEase = ease; }
    void SetPauseOutEase(platform::Ease ease) { _pauseOutEase = ease; }
    void SetPauseOnFocusLost(bool enabled) { _pauseOnFocusLost = enabled; }
    void SetPauseOnApplicationPause(bool enabled) { _pauseOnApplicationPause = enabled; }

private:
    void OnPauseLockChanged(bool state);
    void OnImmediateLockChanged(bool state);
    void OnBlockChanged(bool state);
    void StartTimeScaleTween(float target, float duration, platform::Ease ease);
    void Unsubscribe();

    float _pauseInTransitionTime = 0.5f;
    platform::Ease _pauseInEase = platform::Ease::Linear;
    float _pauseOutTransitionTime = 2.0f;
    platform::Ease _pauseOutEase = platform::Ease::Linear;
    bool _pauseOnFocusLost = true;
    bool _pauseOnApplicationPause = true;

    BinarySemaphore _pauseSemaphore;
    BinarySemaphore _immediatePauseSemaphore;
    BinarySemaphore _pauseBlockSemaphore;
    platform::ReactiveProperty<bool> _paused{false};
    // Made on the first eased change and restarted for each one after it.
    platform::Tweener<float> timeScaleTween_;
    float timeScaleTarget_ = 1.0f;
    platform::CompositeDisposable subscriptions_;
    bool ownsHideGameHandler_ = false;
    bool appQuits = false;
    bool gameHidden_ = false;
    // Declared last: released first, while everything above still exists.
    Lock focusLock;
    Lock pauseLock;
    Lock hiddenLock;

public:
    QUILLON_FIELDS(PauseController, _pauseInTransitionTime, _pauseInEase, _pauseOutTransitionTime, _pauseOutEase,
                   _pauseOnFocusLost, _pauseOnApplicationPause)
};

}  // namespace quillon
