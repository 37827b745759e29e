#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"

namespace quillon::platform {

// A globe that shows a level (health, mana) as the filled part of an image: `SetValue(0)` is empty,
// `SetValue(1)` full. `Fill` is the image that fills; without one the globe uses the image on its
// own object. A fill image that is not set up as filled is made a vertical fill from the bottom
// when the globe wakes.
class FillGlobeView final : public Behaviour {
    QUILLON_COMPONENT(FillGlobeView)

public:
    static void Reflect(Reflection<FillGlobeView>& r);

    FillGlobeView() = default;
    FillGlobeView(const FillGlobeView&) = default;

    Ref<Image> Fill;

    // The level, clamped to 0..1 (a value that is not a number counts as 0).
    void SetValue(float fraction);
    float Value() const { return value_; }

    void Awake() override;

private:
    Image* FillImage();
    float value_ = 1.0f;
};

}  // namespace quillon::platform
