/*
 * Offers one-call tweens on rendering objects: give the target, the end value and a duration, and
 * get a typed Tweener back for further chaining. Materials are passed by shared_ptr and the other
 * targets by raw pointer, so the caller keeps ownership of those.
 */
#pragma once

// Shortcut tweens on cameras, lights, materials and sprite renderers.

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/tween/DOTween.h"

namespace quillon::platform {

// Forward declarations are enough here, because the signatures use these types only through
// pointers and shared_ptr references.
class Camera;
class Light;
class Material;
class SpriteRenderer;

Tweener<float> DOOrthoSize(Camera* camera, float endValue, float duration);
Tweener<float> DOFieldOfView(Camera* camera, float endValue, float duration);

Tweener<float> DOIntensity(Light* light, float endValue, float duration);
Tweener<Color> DOColor(Light* light, Color endValue, float duration);

// Material tweens die with the material. "_Color" unless a property is named.
Tweener<Color> DOColor(const std::shared_ptr<Material>& material, Color endValue, float duration);
Tweener<Color> DOColor(const std::shared_ptr<Material>& material, Color endValue, const std::string& property, float duration);
// Takes an alpha, not a colour; the other channels are left as they are.
Tweener<float> DOFade(const std::shared_ptr<Material>& material, float endAlpha, float duration);
Tweener<float> DOFloat(const std::shared_ptr<Material>& material, float endValue, const std::string& property, float duration);
Tweener<Color> DOBlendableColor(const std::shared_ptr<Material>& material, Color endValue, float duration);

Tweener<Color> DOColor(SpriteRenderer* sprite, Color endValue, float duration);
Tweener<float> DOFade(SpriteRenderer* sprite, float endAlpha, float duration);
Tweener<Color> DOBlendableColor(SpriteRenderer* sprite, Color endValue, float duration);

}  // namespace quillon::platform
