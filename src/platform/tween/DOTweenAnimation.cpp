/*
 * Turns a component's authored settings into one tween on its own object. Awake calls CreateTween,
 * which has Make choose the tween for AnimationType and then applies delay, ease, loops and
 * callbacks. The DO methods control that tween through tween_, and OnDestroy kills it. Problems
 * with the object's components are logged and leave tween_ empty.
 */
#include "platform/tween/DOTweenAnimation.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/rendering/Renderer.h"
#include "platform/tween/RenderingTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/RectTransform.h"

namespace quillon::platform {

QUILLON_ENUM_NAMES(DOTweenAnimationType, Move, LocalMove, Rotate, LocalRotate, Scale, AnchorPos, Color, Fade, Fill)
QUILLON_ENUM_NAMES(LoopType, Restart, Yoyo, Incremental)

void DOTweenAnimation::Reflect(Reflection<DOTweenAnimation>& r) {
    // The names are the keys for authored data. "LoopType" is bound to the member LoopKind, so the
    // two differ on purpose of use: the key follows the enum's name.
    r.Field("AnimationType", &DOTweenAnimation::AnimationType)
        .Field("Duration", &DOTweenAnimation::Duration)
        .Field("Delay", &DOTweenAnimation::Delay)
        .Field("EaseType", &DOTweenAnimation::EaseType)
        .Field("Loops", &DOTweenAnimation::Loops)
        .Field("LoopType", &DOTweenAnimation::LoopKind)
        .Field("IsRelative", &DOTweenAnimation::IsRelative)
        .Field("IsFrom", &DOTweenAnimation::IsFrom)
        .Field("AutoPlay", &DOTweenAnimation::AutoPlay)
        .Field("AutoKill", &DOTweenAnimation::AutoKill)
        .Field("IgnoreTimeScale", &DOTweenAnimation::IgnoreTimeScale)
        .Field("Id", &DOTweenAnimation::Id)
        .Field("EndValueV3", &DOTweenAnimation::EndValueV3)
        .Field("EndValueFloat", &DOTweenAnimation::EndValueFloat)
        .Field("EndValueColor", &DOTweenAnimation::EndValueColor)
        .Field("OnStart", &DOTweenAnimation::OnStart)
        .Field("OnPlay", &DOTweenAnimation::OnPlay)
        .Field("OnComplete", &DOTweenAnimation::OnComplete)
        .Field("OnRewind", &DOTweenAnimation::OnRewind)
        .Method("DOPlay", &DOTweenAnimation::DOPlay)
        .Method("DOPlayForward", &DOTweenAnimation::DOPlayForward)
        .Method("DOPlayBackwards", &DOTweenAnimation::DOPlayBackwards)
        .Method("DORestart", &DOTweenAnimation::DORestart)
        .Method("DORewind", &DOTweenAnimation::DORewind)
        .Method("DOPause", &DOTweenAnimation::DOPause)
        .Method("DOTogglePause", &DOTweenAnimation::DOTogglePause)
        .Method("DOComplete", &DOTweenAnimation::DOComplete)
        .Method("DOKill", &DOTweenAnimation::DOKill);
}

namespace {

// Applies "from" and "relative" to a typed tween.
template <class T>
Tween Finish(Tweener<T> tween, bool from, bool relative) {
    // From takes the relative flag itself, so SetRelative is called only for tweens that run
    // towards the end value.
    if (from) {
        tween.From(relative);
    } else {
        tween.SetRelative(relative);
    }
    return tween;
}

}  // namespace

Tween DOTweenAnimation::Make() {
    GameObject* go = GetGameObject();
    Transform* t = GetTransform();
    if (!go || !t) return {};
    // Logs what the object lacks and returns an empty Tween, which CreateTween recognises by
    // Valid.
    auto missing = [go](const char* kind, const char* needs) {
        Log::Error("DOTweenAnimation on '" + go->Name() + "': a " + kind + " animation needs " + needs +
                   " on the object; no tween made. Add one or change the animation type.");
        return Tween();
    };
    switch (AnimationType) {
        case DOTweenAnimationType::Move:
            return Finish(DOMove(t, EndValueV3, Duration), IsFrom, IsRelative);
        case DOTweenAnimationType::LocalMove:
            return Finish(DOLocalMove(t, EndValueV3, Duration), IsFrom, IsRelative);
        case DOTweenAnimationType::Rotate:
        case DOTweenAnimationType::LocalRotate: {
            // Rotations start where the object is turned now; "from" turns it there first.
            const bool local = AnimationType == DOTweenAnimationType::LocalRotate;
            // With a current angle of 30 and a relative end value of 90, end becomes 120. A "from"
            // animation turns the object to 120 at once and tweens back to 30.
            const Vector3 now = local ? t->LocalEulerAngles() : t->EulerAngles();
            Vector3 end = IsRelative ? now + EndValueV3 : EndValueV3;
            if (IsFrom) {
                if (local) {
                    t->SetLocalEulerAngles(end);
                } else {
                    t->SetEulerAngles(end);
                }
                // The tween reads its start value only when it starts, after the delay, so the
                // object must already be turned and the old angle becomes the goal.
                end = now;
            }
            // Finish is not used here because end already accounts for IsFrom and IsRelative;
            // applying them again would count them twice.
            return local ? DOLocalRotate(t, end, Duration, RotateMode::FastBeyond360)
                         : DORotate(t, end, Duration, RotateMode::FastBeyond360);
        }
        case DOTweenAnimationType::Scale:
            return Finish(DOScale(t, EndValueV3, Duration), IsFrom, IsRelative);
        case DOTweenAnimationType::AnchorPos: {
            RectTransform* rect = RectTransform::Of(go);
            // Move and scale work on the Transform, but this type needs a RectTransform and gives
            // up without one.
            if (!rect) return missing("AnchorPos", "a RectTransform");
            return Finish(DOAnchorPos(rect, Vector2(EndValueV3), Duration), IsFrom, IsRelative);
        }
        case DOTweenAnimationType::Color:
            // The first match wins: an object with both a Graphic and a SpriteRenderer has only
            // its Graphic coloured.
            if (auto* graphic = go->GetComponent<Graphic>()) {
                return Finish(DOColor(graphic, EndValueColor, Duration), IsFrom, IsRelative);
            }
            if (auto* sprite = go->GetComponent<SpriteRenderer>()) {
                return Finish(DOColor(sprite, EndValueColor, Duration), IsFrom, IsRelative);
            }
            return missing("Color", "a Graphic or a SpriteRenderer");
        case DOTweenAnimationType::Fade:
            // A CanvasGroup takes precedence over the object's own Graphic, and that over a
            // SpriteRenderer, so just one of them is faded.
            if (auto* group = go->GetComponent<CanvasGroup>()) {
                return Finish(DOFade(group, EndValueFloat, Duration), IsFrom, IsRelative);
            }
            if (auto* graphic = go->GetComponent<Graphic>()) {
                return Finish(DOFade(graphic, EndValueFloat, Duration), IsFrom, IsRelative);
            }
            if (auto* sprite = go->GetComponent<SpriteRenderer>()) {
                return Finish(DOFade(sprite, EndValueFloat, Duration), IsFrom, IsRelative);
            }
            return missing("Fade", "a CanvasGroup, a Graphic or a SpriteRenderer");
        case DOTweenAnimationType::Fill:
            if (auto* image = go->GetComponent<Image>()) {
                return Finish(DOFillAmount(image, EndValueFloat, Duration), IsFrom, IsRelative);
            }
            return missing("Fill", "an Image");
    }
    // Reached only when AnimationType holds a value outside the cases above.
    return {};
}

void DOTweenAnimation::CreateTween() {
    // A tween that is still active is kept, so calling this again neither doubles it nor picks up
    // changed settings.
    if (tween_.IsActive()) return;
    tween_ = Make();
    if (!tween_.Valid()) return;
    // The callbacks capture this, so the tween must not outlive the component; OnDestroy sees to
    // that.
    tween_.SetDelay(Delay)
        .SetEase(EaseType)
        .SetLoops(Loops, LoopKind)
        .SetAutoKill(AutoKill)
        .SetUpdate(IgnoreTimeScale)
        .OnStart([this] { OnStart.Invoke(); })
        .OnPlay([this] { OnPlay.Invoke(); })
        .OnComplete([this] { OnComplete.Invoke(); })
        .OnRewind([this] { OnRewind.Invoke(); });
    // A new tween plays as soon as it is made, so it has to be paused explicitly to wait for
    // DOPlay.
    if (!AutoPlay) tween_.Pause();
}

// This and the following methods act on the tween that CreateTween stored. None of them makes a
// new one, so they cannot bring back a tween that has been killed.
void DOTweenAnimation::DOPlay() { tween_.Play(); }
void DOTweenAnimation::DOPlayForward() { tween_.PlayForward(); }
void DOTweenAnimation::DOPlayBackwards() { tween_.PlayBackwards(); }
void DOTweenAnimation::DORestart() { tween_.Restart(); }
void DOTweenAnimation::DORewind() { tween_.Rewind(); }
void DOTweenAnimation::DOPause() { tween_.Pause(); }
void DOTweenAnimation::DOTogglePause() { tween_.TogglePause(); }
void DOTweenAnimation::DOComplete() { tween_.Complete(); }
void DOTweenAnimation::DOKill() { tween_.Kill(); }

// The tween is made once here, from the settings as they stand at this moment; later changes to
// the fields do not reach it.
void DOTweenAnimation::Awake() { CreateTween(); }

// Ends the tween with the component, since its callbacks would otherwise invoke events on a
// destroyed object.
void DOTweenAnimation::OnDestroy() { tween_.Kill(); }

}  // namespace quillon::platform
