#pragma once

#include <string>

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace quillon::platform {

// What an authored tween animation changes on its object.
enum class DOTweenAnimationType {
    Move,         // world position to EndValueV3
    LocalMove,    // local position to EndValueV3
    Rotate,       // world Euler angles to EndValueV3
    LocalRotate,  // local Euler angles to EndValueV3
    Scale,        // local scale to EndValueV3
    AnchorPos,    // anchored position of the RectTransform to EndValueV3's x and y
    Color,        // colour of the Graphic, or of the SpriteRenderer, to EndValueColor
    Fade,         // alpha of the CanvasGroup, else of the Graphic or SpriteRenderer, to EndValueFloat
    Fill,         // fill amount of the Image to EndValueFloat
};

// A tween set up in content on the object it animates (UI cards and rows, fades of a level). The
// tween is made when the component wakes: it plays at once with `AutoPlay`, else it waits, paused at
// its start, for DOPlay, DOPlayForward or DORestart. With `AutoKill` it dies when it completes (later
// calls do nothing); rows that replay keep it alive with `AutoKill` false. `OnComplete` is raised each
// time it completes, after the tween's own completion. The tween dies with the component.
class DOTweenAnimation final : public Behaviour {
    QUILLON_COMPONENT(DOTweenAnimation)

public:
    static void Reflect(Reflection<DOTweenAnimation>& r);

    DOTweenAnimation() = default;

    DOTweenAnimationType AnimationType = DOTweenAnimationType::Move;
    float Duration = 1.0f;
    float Delay = 0.0f;
    Ease EaseType = Ease::OutQuad;
    int Loops = 1;  // -1: endless
    LoopType LoopKind = LoopType::Restart;
    bool IsRelative = false;  // the end value is added to the start
    bool IsFrom = false;      // plays from the end value to the value it found
    bool AutoPlay = true;
    bool AutoKill = true;
    bool IgnoreTimeScale = false;
    std::string Id;  // a name for code that looks the animation up
    Vector3 EndValueV3{0.0f};
    float EndValueFloat = 0.0f;
    platform::Color EndValueColor = platform::Color::WHITE;

    AuthoredEvent<> OnStart;
    AuthoredEvent<> OnPlay;
    AuthoredEvent<> OnComplete;
    AuthoredEvent<> OnRewind;

    // Makes the tween now when the component has none alive (AutoPlay decides whether it plays).
    void CreateTween();
    const Tween& GetTween() const { return tween_; }

    void DOPlay();
    void DOPlayForward();
    void DOPlayBackwards();
    // From the start again, playing forwards.
    void DORestart();
    // Back to the start, paused.
    void DORewind();
    void DOPause();
    void DOTogglePause();
    void DOComplete();
    void DOKill();

    void Awake() override;
    void OnDestroy() override;

private:
    Tween Make();
    Tween tween_;
};

}  // namespace quillon::platform
