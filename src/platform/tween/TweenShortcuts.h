#pragma once

// Helpers for writing shortcut tweens on engine objects as one-line functions:
//   Tweener<float> DOFade(Image* img, float a, float d) {
//       return BindTween(img, DOTween::To<float>([img] { return img->Alpha(); },
//                                                [img](float v) { img->SetAlpha(v); }, a, d));
//   }
// BindTween makes the object the tween's target (for DOKill(obj)) and links the tween's life to
// it, so the getter and setter are never called once the object is destroyed.

#include <memory>
#include <vector>

#include "platform/log/Log.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Object.h"
#include "platform/tween/DOTween.h"

namespace quillon::platform {

template <class T>
Tweener<T> BindTween(Object* target, Tweener<T> tween) {
    tween.SetTarget(target).SetLink(target);
    return tween;
}

// For data objects held by shared pointers (materials, textures): the tween dies with the data.
template <class T, class D>
Tweener<T> BindTween(const std::shared_ptr<D>& target, Tweener<T> tween) {
    tween.SetTarget(target.get()).SetLink(std::weak_ptr<const void>(target));
    return tween;
}

// Logs a shortcut asked of a missing target; returns an empty handle.
template <class T>
Tweener<T> NoTweenTarget(const char* shortcut) {
    Log::Error(std::string(shortcut) + ": no target");
    return Tweener<T>();
}

// Offsets of a punch: a swing towards `punch` and back, shrinking to nothing at the end.
// `vibrato` swings per second; `elasticity` (0..1) how far it swings past the start.
std::function<Vector3(float)> PunchPath(Vector3 punch, float duration, int vibrato, float elasticity);
// Offsets of a shake: random jumps within `strength` per axis, fading out when asked.
std::function<Vector3(float)> ShakePath(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut);

}  // namespace quillon::platform
