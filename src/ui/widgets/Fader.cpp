/*
 * Starts tweens on one image to darken or clear the screen. FadeToBlack blends the whole colour
 * towards black, whereas FadeFromBlack lowers alpha alone, so without ForceBlackOnFadeFrom the
 * image keeps its current colour while it fades out.
 */
#include "ui/widgets/Fader.h"

#include "platform/tween/UiTweens.h"

namespace quillon {

void Fader::Reflect(platform::Reflection<Fader>& r) {
    r.Field("UIImageFade", &Fader::UIImageFade)
     .Field("Duration", &Fader::Duration)
     .Field("ForceBlackOnFadeFrom", &Fader::ForceBlackOnFadeFrom)
     .Method("FadeToBlack", &Fader::FadeToBlack)
     .Method("FadeFromBlack", static_cast<void (Fader::*)()>(&Fader::FadeFromBlack));
}

void Fader::FadeToBlack() {
    if (platform::Image* image = UIImageFade.Get()) platform::DOBlendableColor(image, platform::Color::BLACK, Duration);
}

void Fader::FadeFromBlack(float overTime) {
    platform::Image* image = UIImageFade.Get();
    if (!image) return;
    if (ForceBlackOnFadeFrom) image->SetColor(platform::Color::BLACK);
    platform::DOFade(static_cast<platform::Graphic*>(image), 0.0f, overTime);
}

}  // namespace quillon
