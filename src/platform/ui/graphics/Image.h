#pragma once

#include "platform/math/Rect.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Sprite.h"

namespace quillon::platform {

template <class T>
class Reflection;

// The visible part of a filled image, in the image's local rectangle: a linear fill shows the
// rectangle `Visible`; a radial fill shows the sector of `SweepDegrees` around `Centre` that starts
// at `StartDegrees` (degrees counter-clockwise from +x; a negative sweep runs clockwise).
struct FillShape {
    platform::Rect Visible;
    bool Radial = false;
    Vector2 Centre{0.0f, 0.0f};
    float StartDegrees = 0.0f;
    float SweepDegrees = 0.0f;
};

// A sprite drawn in the element's rectangle, optionally filled part way (bars, rings, timers).
class Image : public Graphic {
    QUILLON_COMPONENT(Image)

public:
    static void Reflect(Reflection<Image>& r);
    enum class ImageType { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Origins per method: Horizontal Left/Right; Vertical Bottom/Top; Radial90 BottomLeft,
    // TopLeft, TopRight, BottomRight; Radial180 and Radial360 Bottom, Left, Top, Right.
    enum OriginHorizontal { ORIGIN_LEFT = 0, ORIGIN_RIGHT = 1 };
    enum OriginVertical { ORIGIN_BOTTOM = 0, ORIGIN_TOP = 1 };
    enum Origin90 { ORIGIN90_BOTTOM_LEFT = 0, ORIGIN90_TOP_LEFT = 1, ORIGIN90_TOP_RIGHT = 2, ORIGIN90_BOTTOM_RIGHT = 3 };
    enum Origin180 { ORIGIN180_BOTTOM = 0, ORIGIN180_LEFT = 1, ORIGIN180_TOP = 2, ORIGIN180_RIGHT = 3 };
    enum Origin360 { ORIGIN360_BOTTOM = 0, ORIGIN360_RIGHT = 1, ORIGIN360_TOP = 2, ORIGIN360_LEFT = 3 };

    Image() = default;
    Image(const Image& other) = default;

    SpritePtr Sprite;
    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Radial360;
    int FillOrigin = 0;
    bool FillClockwise = true;
    bool PreserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (a value that is not a number counts as 0).
    void SetFillAmount(float amount);

    // What part of the rectangle shows (the whole rectangle unless the image is filled).
    FillShape GetFillShape() const;
    // The rectangle the sprite is drawn in (narrowed to the sprite's aspect when preserved).
    platform::Rect DrawRect() const;

    Vector2 PreferredSize() const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace quillon::platform
