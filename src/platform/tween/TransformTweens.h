#pragma once

// Shortcut tweens on transforms. Each targets the transform (DOKill(transform) stops it) and dies
// with it.

#include "platform/math/MathTypes.h"
#include "platform/tween/DOTween.h"

namespace quillon::platform {

class Transform;

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // through the Euler angles as given (can turn more than once)
};

Tweener<Vector3> DOMove(Transform* t, Vector3 endValue, float duration, bool snapping = false);
Tweener<float> DOMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tweener<float> DOMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tweener<float> DOMoveZ(Transform* t, float endValue, float duration, bool snapping = false);
Tweener<Vector3> DOLocalMove(Transform* t, Vector3 endValue, float duration, bool snapping = false);
Tweener<float> DOLocalMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tweener<float> DOLocalMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tweener<float> DOLocalMoveZ(Transform* t, float endValue, float duration, bool snapping = false);

Tweener<Vector3> DOScale(Transform* t, Vector3 endValue, float duration);
Tweener<Vector3> DOScale(Transform* t, float endValue, float duration);
Tweener<float> DOScaleX(Transform* t, float endValue, float duration);
Tweener<float> DOScaleY(Transform* t, float endValue, float duration);
Tweener<float> DOScaleZ(Transform* t, float endValue, float duration);

// World rotation to Euler angles (degrees).
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tweener<Quaternion> DORotateQuaternion(Transform* t, Quaternion endValue, float duration);
Tweener<Quaternion> DOLocalRotateQuaternion(Transform* t, Quaternion endValue, float duration);

// Punches swing the local value towards `punch` and back to where it was.
Tweener<Vector3> DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f,
                                 bool snapping = false);
Tweener<Vector3> DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tweener<Vector3> DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// Shakes jitter the local value and end where it was.
Tweener<Vector3> DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                 float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tweener<Vector3> DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                                 float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tweener<Vector3> DOShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
Tweener<Vector3> DOShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                                 float randomness = 90.0f, bool fadeOut = true);

// Moves by a difference; several can run on one transform at once.
Tweener<Vector3> DOBlendableMoveBy(Transform* t, Vector3 byValue, float duration, bool snapping = false);
Tweener<Vector3> DOBlendableLocalMoveBy(Transform* t, Vector3 byValue, float duration, bool snapping = false);
Tweener<Vector3> DOBlendableScaleBy(Transform* t, Vector3 byValue, float duration);

}  // namespace quillon::platform
