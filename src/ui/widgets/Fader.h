#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"

namespace quillon {

// A full-screen image that fades the screen to black and back (scaled time).
class Fader : public platform::Behaviour {
    QUILLON_COMPONENT(Fader)

public:
    static void Reflect(platform::Reflection<Fader>& r);

    platform::Ref<platform::Image> UIImageFade;
    float Duration = 1.0f;
    bool ForceBlackOnFadeFrom = false;

    // Towards opaque black over Duration, blending with other colour tweens of the image.
    void FadeToBlack();
    void FadeFromBlack() { FadeFromBlack(Duration); }
    // To transparent over `overTime` (from opaque black first when ForceBlackOnFadeFrom).
    void FadeFromBlack(float overTime);
};

}  // namespace quillon
