/*
 * Builds the tweens that move, scale, turn, punch and shake a Transform. The public functions
 * reject a null Transform themselves or pass it to one that does, then make a tween from a getter
 * and a setter and tie it to the Transform with BindTween. Three kinds are used: To runs to an end
 * value, ToPath follows a function of progress, and ToBlendable with SetRelative adds an offset.
 * The anonymous helpers hold what the axis, punch and shake variants share. The closures keep the
 * raw Transform pointer, so a tween must not outlive its target.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/math/QuaternionMath.h"
#include "platform/object/Transform.h"
#include "platform/tween/TweenShortcuts.h"

namespace quillon::platform {

namespace {

using Axis = int;

// Shared by the six single-axis moves. `local` picks which position is both read and written, so
// the two closures always agree on the space. `name` serves only the null case, so that it carries
// the public function's name and not this helper's.
Tweener<float> AxisTween(Transform* t, Axis axis, bool local, float endValue, float duration, bool snapping,
                         const char* name) {
    if (!t) return NoTweenTarget<float>(name);
    auto get = [t, axis, local] { return (local ? t->LocalPosition() : t->Position())[axis]; };
    auto set = [t, axis, local](float v) {
        // The whole vector is read again on each write and only one component is replaced. That
        // lets DOMoveX and DOMoveY run together on one Transform; a position saved when the tween
        // was made would undo the other axis on every step.
        Vector3 p = local ? t->LocalPosition() : t->Position();
        p[axis] = v;
        if (local) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
    };
    return BindTween(t, DOTween::To<float>(get, set, endValue, duration).SetSnapping(snapping));
}

// Single-axis scaling, with no snapping option.
Tweener<float> ScaleAxis(Transform* t, Axis axis, float endValue, float duration, const char* name) {
    if (!t) return NoTweenTarget<float>(name);
    return BindTween(t, DOTween::To<float>([t, axis] { return t->LocalScale()[axis]; },
                                           [t, axis](float v) {
                                               // Read again on each write, so that tweens on the
                                               // other two axes keep their progress.
                                               Vector3 s = t->LocalScale();
                                               s[axis] = v;
                                               t->SetLocalScale(s);
                                           },
                                           endValue, duration));
}

// The three path helpers don't test for null, so callers must do so first. They use local values
// throughout, which means a punch or shake is relative to the parent and not to the world.
Tweener<Vector3> LocalPositionPath(Transform* t, std::function<Vector3(float)> path, float duration) {
    return BindTween(t, DOTween::ToPath<Vector3>([t] { return t->LocalPosition(); },
                                                 [t](Vector3 v) { t->SetLocalPosition(v); }, std::move(path), duration));
}
Tweener<Vector3> LocalScalePath(Transform* t, std::function<Vector3(float)> path, float duration) {
    return BindTween(t, DOTween::ToPath<Vector3>([t] { return t->LocalScale(); },
                                                 [t](Vector3 v) { t->SetLocalScale(v); }, std::move(path), duration));
}
// Works on Euler angles rather than a quaternion, because the path yields a Vector3.
Tweener<Vector3> LocalEulerPath(Transform* t, std::function<Vector3(float)> path, float duration) {
    return BindTween(t, DOTween::ToPath<Vector3>([t] { return t->LocalEulerAngles(); },
                                                 [t](Vector3 v) { t->SetLocalEulerAngles(v); }, std::move(path),
                                                 duration));
}

}  // namespace

// Writes all three components, so it overrides a single-axis move running on the same Transform.
Tweener<Vector3> DOMove(Transform* t, Vector3 endValue, float duration, bool snapping) {
    if (!t) return NoTweenTarget<Vector3>("DOMove");
    return BindTween(t, DOTween::To<Vector3>([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); },
                                             endValue, duration)
                            .SetSnapping(snapping));
}
// The index picks the component, 0 for x, 1 for y and 2 for z, and `false` selects world space.
Tweener<float> DOMoveX(Transform* t, float v, float d, bool s) { return AxisTween(t, 0, false, v, d, s, "DOMoveX"); }
Tweener<float> DOMoveY(Transform* t, float v, float d, bool s) { return AxisTween(t, 1, false, v, d, s, "DOMoveY"); }
Tweener<float> DOMoveZ(Transform* t, float v, float d, bool s) { return AxisTween(t, 2, false, v, d, s, "DOMoveZ"); }

Tweener<Vector3> DOLocalMove(Transform* t, Vector3 endValue, float duration, bool snapping) {
    if (!t) return NoTweenTarget<Vector3>("DOLocalMove");
    return BindTween(t, DOTween::To<Vector3>([t] { return t->LocalPosition(); },
                                             [t](Vector3 v) { t->SetLocalPosition(v); }, endValue, duration)
                            .SetSnapping(snapping));
}
// The same three axes with `true`, so the end value is measured in the parent's space.
Tweener<float> DOLocalMoveX(Transform* t, float v, float d, bool s) { return AxisTween(t, 0, true, v, d, s, "DOLocalMoveX"); }
Tweener<float> DOLocalMoveY(Transform* t, float v, float d, bool s) { return AxisTween(t, 1, true, v, d, s, "DOLocalMoveY"); }
Tweener<float> DOLocalMoveZ(Transform* t, float v, float d, bool s) { return AxisTween(t, 2, true, v, d, s, "DOLocalMoveZ"); }

Tweener<Vector3> DOScale(Transform* t, Vector3 endValue, float duration) {
    if (!t) return NoTweenTarget<Vector3>("DOScale");
    return BindTween(t, DOTween::To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                                             endValue, duration));
}
// Uses one number for all three axes, so an object with uneven scale ends up uniform: (1, 2, 1)
// scaled to 3 ends at (3, 3, 3).
Tweener<Vector3> DOScale(Transform* t, float endValue, float duration) { return DOScale(t, Vector3(endValue), duration); }
Tweener<float> DOScaleX(Transform* t, float v, float d) { return ScaleAxis(t, 0, v, d, "DOScaleX"); }
Tweener<float> DOScaleY(Transform* t, float v, float d) { return ScaleAxis(t, 1, v, d, "DOScaleY"); }
Tweener<float> DOScaleZ(Transform* t, float v, float d) { return ScaleAxis(t, 2, v, d, "DOScaleZ"); }

// Takes a world rotation; the next function is its local counterpart.
Tweener<Quaternion> DORotateQuaternion(Transform* t, Quaternion endValue, float duration) {
    if (!t) return NoTweenTarget<Quaternion>("DORotateQuaternion");
    return BindTween(t, DOTween::To<Quaternion>([t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
                                                endValue, duration));
}
Tweener<Quaternion> DOLocalRotateQuaternion(Transform* t, Quaternion endValue, float duration) {
    if (!t) return NoTweenTarget<Quaternion>("DOLocalRotateQuaternion");
    return BindTween(t, DOTween::To<Quaternion>([t] { return t->LocalRotation(); },
                                                [t](Quaternion q) { t->SetLocalRotation(q); }, endValue, duration));
}

// Returns the plain Tween because the two branches make different types, a Tweener of Quaternion
// for Fast and one of Vector3 for the other modes. Null is tested here, before delegating, so the
// name reported is DORotate.
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    if (!t) return NoTweenTarget<Vector3>("DORotate");
    // Turning the end angles into a quaternion loses whole turns: a full turn about one axis is
    // the same orientation as none.
    if (mode == RotateMode::Fast) return DORotateQuaternion(t, QuaternionMath::Euler(endEuler), duration);
    // Each mode other than Fast comes here and tweens the three angles as plain numbers, so an end
    // value beyond a full turn keeps its size.
    return BindTween(t, DOTween::To<Vector3>([t] { return t->EulerAngles(); }, [t](Vector3 v) { t->SetEulerAngles(v); },
                                             endEuler, duration));
}
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    if (!t) return NoTweenTarget<Vector3>("DOLocalRotate");
    // The same split as DORotate, on the local rotation.
    if (mode == RotateMode::Fast) return DOLocalRotateQuaternion(t, QuaternionMath::Euler(endEuler), duration);
    return BindTween(t, DOTween::To<Vector3>([t] { return t->LocalEulerAngles(); },
                                             [t](Vector3 v) { t->SetLocalEulerAngles(v); }, endEuler, duration));
}

// The duration is used twice, once to shape the path and once to time the tween. The two must be
// equal for the path to fit the time it is played in.
Tweener<Vector3> DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity,
                                 bool snapping) {
    if (!t) return NoTweenTarget<Vector3>("DOPunchPosition");
    // Snapping is set after the helper has bound the tween; the scale and rotation punches offer
    // none.
    return LocalPositionPath(t, PunchPath(punch, duration, vibrato, elasticity), duration).SetSnapping(snapping);
}
Tweener<Vector3> DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!t) return NoTweenTarget<Vector3>("DOPunchScale");
    return LocalScalePath(t, PunchPath(punch, duration, vibrato, elasticity), duration);
}
// The punch is a set of Euler angles, applied to the local angles.
Tweener<Vector3> DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!t) return NoTweenTarget<Vector3>("DOPunchRotation");
    return LocalEulerPath(t, PunchPath(punch, duration, vibrato, elasticity), duration);
}

// Strength is given per axis, so a zero component can be passed for an axis that needs no
// strength. `fadeOut` and `randomness` go straight to ShakePath.
Tweener<Vector3> DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut) {
    if (!t) return NoTweenTarget<Vector3>("DOShakePosition");
    return LocalPositionPath(t, ShakePath(strength, duration, vibrato, randomness, fadeOut), duration)
        .SetSnapping(snapping);
}
Tweener<Vector3> DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut) {
    // Spreads one strength over x, y and z and leaves the null test to the overload above.
    return DOShakePosition(t, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}
Tweener<Vector3> DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                              bool fadeOut) {
    if (!t) return NoTweenTarget<Vector3>("DOShakeScale");
    // Scale and rotation shakes take a single strength, widened here to all three axes because
    // ShakePath works on a vector.
    return LocalScalePath(t, ShakePath(Vector3(strength), duration, vibrato, randomness, fadeOut), duration);
}
Tweener<Vector3> DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
    if (!t) return NoTweenTarget<Vector3>("DOShakeRotation");
    return LocalEulerPath(t, ShakePath(Vector3(strength), duration, vibrato, randomness, fadeOut), duration);
}

// `byValue` is a distance to add, not a place to reach: from x = 2, a value of 3 leads to x = 5
// when nothing else moves the object.
Tweener<Vector3> DOBlendableMoveBy(Transform* t, Vector3 byValue, float duration, bool snapping) {
    if (!t) return NoTweenTarget<Vector3>("DOBlendableMoveBy");
    return BindTween(t, DOTween::ToBlendable<Vector3>([t] { return t->Position(); },
                                                      [t](Vector3 v) { t->SetPosition(v); }, byValue, duration)
                            .SetRelative()
                            .SetSnapping(snapping));
}
Tweener<Vector3> DOBlendableLocalMoveBy(Transform* t, Vector3 byValue, float duration, bool snapping) {
    if (!t) return NoTweenTarget<Vector3>("DOBlendableLocalMoveBy");
    return BindTween(t, DOTween::ToBlendable<Vector3>([t] { return t->LocalPosition(); },
                                                      [t](Vector3 v) { t->SetLocalPosition(v); }, byValue, duration)
                            .SetRelative()
                            .SetSnapping(snapping));
}
// The offset is added to the scale, not multiplied: 0.5 on a scale of 2 gives 2.5, not 1.
Tweener<Vector3> DOBlendableScaleBy(Transform* t, Vector3 byValue, float duration) {
    if (!t) return NoTweenTarget<Vector3>("DOBlendableScaleBy");
    return BindTween(t, DOTween::ToBlendable<Vector3>([t] { return t->LocalScale(); },
                                                      [t](Vector3 v) { t->SetLocalScale(v); }, byValue, duration)
                            .SetRelative());
}

}  // namespace quillon::platform
