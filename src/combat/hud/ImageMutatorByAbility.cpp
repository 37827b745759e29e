/*
 * Presents a cooldown on an image. Activate clears earlier work and starts Present, which shows
 * the empty image in StartingColor for a frame and then starts the fill and colour tweens, both
 * lasting the cooldown. Awake must have found the Image, or nothing is shown.
 */
#include "combat/hud/ImageMutatorByAbility.h"

#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/UiTweens.h"

namespace quillon {

void ImageMutatorByAbility::Awake() {
    _img = GetGameObject()->GetComponent<platform::Image>();
    if (_img) _img->SetColor(StartingColor);
}

void ImageMutatorByAbility::Activate(float cooldown) {
    // A Present still waiting for its frame would otherwise start tweens with the older cooldown.
    StopAllRoutines();
    if (!_img) return;
    platform::DOKill(_img.Get());
    StartRoutine(Present(cooldown));
}

platform::Routine ImageMutatorByAbility::Present(float cooldown) {
    platform::Image* image = _img.Get();
    image->SetFillAmount(0.0f);
    image->SetColor(StartingColor);
    co_await platform::WaitForNextFrame{};
    // The image may be destroyed during the wait, which would leave the raw pointer dangling.
    if (!_img) co_return;
    platform::DOColor(static_cast<platform::Graphic*>(image), EndingColor, cooldown).SetEase(ColorCurve);
    platform::DOFillAmount(image, 1.0f, cooldown).SetEase(CooldownCurve);
}

void ImageMutatorByAbility::Reflect(platform::Reflection<ImageMutatorByAbility>& r) {
    r.Field("StartingColor", &ImageMutatorByAbility::StartingColor)
        .Field("EndingColor", &ImageMutatorByAbility::EndingColor)
        .Field("CooldownCurve", &ImageMutatorByAbility::CooldownCurve)
        .Field("ColorCurve", &ImageMutatorByAbility::ColorCurve)
        .Method("Activate", &ImageMutatorByAbility::Activate);
}

}  // namespace quillon
