/*
 * Builds tweens that drive camera, light, material and sprite values through a getter and setter
 * pair. Each function turns away a null target first, then makes the tween with DOTween and passes
 * it to BindTween along with the object it changes. The closures hold raw pointers and work on the
 * live object, so a tween must not run on after its target is gone. Colour tweens write all four
 * channels while fades write alpha alone, which matters when both run on one target.
 */
#include "platform/tween/RenderingTweens.h"

#include "platform/rendering/Camera.h"
#include "platform/rendering/Light.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Renderer.h"
#include "platform/tween/TweenShortcuts.h"

namespace quillon::platform {

// The null test has to come first, since the closures dereference the pointer without checking.
// The name passed to NoTweenTarget is the public function's own, and the other functions here
// follow the same pattern.
Tweener<float> DOOrthoSize(Camera* camera, float endValue, float duration) {
    if (!camera) return NoTweenTarget<float>("DOOrthoSize");
    return BindTween(camera, DOTween::To<float>([camera] { return camera->OrthographicSize; },
                                                [camera](float v) { camera->OrthographicSize = v; }, endValue, duration));
}

Tweener<float> DOFieldOfView(Camera* camera, float endValue, float duration) {
    if (!camera) return NoTweenTarget<float>("DOFieldOfView");
    return BindTween(camera, DOTween::To<float>([camera] { return camera->FieldOfView; },
                                                [camera](float v) { camera->FieldOfView = v; }, endValue, duration));
}

Tweener<float> DOIntensity(Light* light, float endValue, float duration) {
    if (!light) return NoTweenTarget<float>("DOIntensity");
    return BindTween(light, DOTween::To<float>([light] { return light->Intensity; },
                                               [light](float v) { light->Intensity = v; }, endValue, duration));
}

// Writes the light's colour only; its intensity is a separate field, so this can run beside
// DOIntensity.
Tweener<Color> DOColor(Light* light, Color endValue, float duration) {
    if (!light) return NoTweenTarget<Color>("DOColor");
    return BindTween(light, DOTween::To<Color>([light] { return light->Color; },
                                               [light](Color c) { light->Color = c; }, endValue, duration));
}

Tweener<Color> DOColor(const std::shared_ptr<Material>& material, Color endValue, const std::string& property, float duration) {
    if (!material) return NoTweenTarget<Color>("DOColor");
    // The closures capture this raw pointer rather than the shared_ptr, so they don't keep the
    // material alive. BindTween gets the shared_ptr itself, as the tween is meant to end with the
    // material.
    Material* m = material.get();
    // The property name is captured by value because the closures outlive this call, and the
    // caller's string may be a temporary, as it is in the overload below.
    return BindTween(material, DOTween::To<Color>([m, property] { return m->GetColor(property); },
                                                  [m, property](Color c) { m->SetColor(property, c); }, endValue, duration));
}

// Leaves the null test to the overload it calls.
Tweener<Color> DOColor(const std::shared_ptr<Material>& material, Color endValue, float duration) {
    return DOColor(material, endValue, "_Color", duration);
}

Tweener<float> DOFade(const std::shared_ptr<Material>& material, float endAlpha, float duration) {
    if (!material) return NoTweenTarget<float>("DOFade");
    Material* m = material.get();
    return BindTween(material, DOTween::To<float>([m] { return m->GetColor().a; },
                                                  [m](float a) {
                                                      // Reads the colour afresh on each write and replaces
                                                      // only alpha, so red, green and blue set by other
                                                      // code while the fade runs are kept. A DOColor
                                                      // running on the same colour still writes alpha too,
                                                      // and the later write wins.
                                                      Color c = m->GetColor();
                                                      c.a = a;
                                                      m->SetColor(c);
                                                  },
                                                  endAlpha, duration));
}

Tweener<float> DOFloat(const std::shared_ptr<Material>& material, float endValue, const std::string& property, float duration) {
    if (!material) return NoTweenTarget<float>("DOFloat");
    Material* m = material.get();
    // Same capture rules as the named colour tween: raw pointer, copied property name.
    return BindTween(material, DOTween::To<float>([m, property] { return m->GetFloat(property); },
                                                  [m, property](float v) { m->SetFloat(property, v); }, endValue, duration));
}

Tweener<Color> DOBlendableColor(const std::shared_ptr<Material>& material, Color endValue, float duration) {
    if (!material) return NoTweenTarget<Color>("DOBlendableColor");
    Material* m = material.get();
    // Uses ToBlendable where DOColor uses To; in DOTween, blendable tweens add their changes
    // together instead of overwriting one another. The end value is a target colour and not an
    // offset, as SetRelative is not called.
    return BindTween(material, DOTween::ToBlendable<Color>([m] { return m->GetColor(); }, [m](Color c) { m->SetColor(c); },
                                                           endValue, duration));
}

Tweener<Color> DOColor(SpriteRenderer* sprite, Color endValue, float duration) {
    if (!sprite) return NoTweenTarget<Color>("DOColor");
    return BindTween(sprite, DOTween::To<Color>([sprite] { return sprite->GetColor(); },
                                                [sprite](Color c) { sprite->SetColor(c); }, endValue, duration));
}

Tweener<float> DOFade(SpriteRenderer* sprite, float endAlpha, float duration) {
    if (!sprite) return NoTweenTarget<float>("DOFade");
    return BindTween(sprite, DOTween::To<float>([sprite] { return sprite->GetColor().a; },
                                                [sprite](float a) {
                                                    // Changes alpha alone on the sprite's current
                                                    // colour, so a tint set during the fade survives.
                                                    Color c = sprite->GetColor();
                                                    c.a = a;
                                                    sprite->SetColor(c);
                                                },
                                                endAlpha, duration));
}

Tweener<Color> DOBlendableColor(SpriteRenderer* sprite, Color endValue, float duration) {
    if (!sprite) return NoTweenTarget<Color>("DOBlendableColor");
    // Blendable like the material version, again towards a target colour.
    return BindTween(sprite, DOTween::ToBlendable<Color>([sprite] { return sprite->GetColor(); },
                                                         [sprite](Color c) { sprite->SetColor(c); }, endValue, duration));
}

}  // namespace quillon::platform
