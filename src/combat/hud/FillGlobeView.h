#pragma once

#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// A fill globe for the hero's health or mana: SetValue(0..1) fills its image from empty to full.
class FillGlobeView : public platform::Behaviour {
    QUILLON_COMPONENT(FillGlobeView)

public:
    static void Reflect(platform::Reflection<FillGlobeView>& r);

    void Awake() override;
    // Clamped to 0..1; a value that is not a number reads as empty.
    void SetValue(float fraction);
    float Value() const { return value_; }

    platform::Ref<platform::Image> Fill;

private:
    float value_ = 1.0f;
};

}  // namespace quillon
