/*
 * Works out where a sprite is drawn and which part of it shows. DrawRect takes the element's
 * rectangle and, with PreserveAspect, shrinks it to the sprite's proportions; GetFillShape starts
 * from that result and either cuts it to a smaller rectangle or describes a sector. Neither result
 * is cached, so a changed field or fill amount counts from the next call.
 */
#include "platform/ui/graphics/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/layout/RectTransform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void Image::SetFillAmount(float amount) {
    // std::clamp would let a NaN through, as its comparisons are all false, and it would spread
    // into the fill shape.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Vector2 Image::PreferredSize() const {
    if (!Sprite) return Vector2(0.0f);
    return Sprite->Rect.Size();
}

Rect Image::DrawRect() const {
    const RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect();
    // The size checks also keep the divisions below from dividing by zero.
    if (!PreserveAspect || !Sprite || Sprite->Rect.Width <= 0 || Sprite->Rect.Height <= 0 || r.Width <= 0 ||
        r.Height <= 0)
        return r;
    const float spriteAspect = Sprite->Rect.Width / Sprite->Rect.Height;
    const float rectAspect = r.Width / r.Height;
    const Vector2 centre = r.Center();
    // The side that would overflow is reduced: a 200 by 100 sprite in a 100 by 100 rectangle has
    // aspect 2 against 1, so the height becomes 50 and the centre stays put.
    if (spriteAspect > rectAspect) {
        r.Height = r.Width / spriteAspect;
    } else {
        r.Width = r.Height * spriteAspect;
    }
    r.SetCenter(centre);
    return r;
}

FillShape Image::GetFillShape() const {
    FillShape shape;
    const Rect r = DrawRect();
    shape.Visible = r;
    if (Type != ImageType::Filled) return shape;
    const float f = fillAmount_;
    switch (Method) {
        case FillMethod::Horizontal:
            shape.Visible.Width = r.Width * f;
            // Filling from the right keeps the right edge fixed: at X 0, width 100 and amount
            // 0.25, the visible part is 25 wide and starts at 75.
            if (FillOrigin == ORIGIN_RIGHT) shape.Visible.X = r.XMax() - shape.Visible.Width;
            return shape;
        case FillMethod::Vertical:
            shape.Visible.Height = r.Height * f;
            if (FillOrigin == ORIGIN_TOP) shape.Visible.Y = r.YMax() - shape.Visible.Height;
            return shape;
        default:
            break;
    }
    shape.Radial = true;
    const float clockwise = FillClockwise ? -1.0f : 1.0f;
    if (Method == FillMethod::Radial90) {
        // Centred on the origin corner; the sector covers the quadrant inside the rectangle.
        static constexpr float CORNER_X[4] = {0, 0, 1, 1};
        static constexpr float CORNER_Y[4] = {0, 1, 1, 0};
        static constexpr float QUADRANT_START[4] = {0.0f, 270.0f, 180.0f, 90.0f};  // counter-clockwise edge
        // FillOrigin is a plain int that can hold any value, so it is clamped before it indexes
        // the tables; 7 acts as 3.
        const int o = std::clamp(FillOrigin, 0, 3);
        shape.Centre = Vector2(r.X + r.Width * CORNER_X[o], r.Y + r.Height * CORNER_Y[o]);
        const float ccwStart = QUADRANT_START[o];
        // A clockwise fill starts at the quadrant's other edge and sweeps back. From the top left
        // at amount 0.5 it starts at 360 and sweeps -45, ending at 315.
        shape.StartDegrees = FillClockwise ? ccwStart + 90.0f : ccwStart;
        shape.SweepDegrees = clockwise * 90.0f * f;
    } else if (Method == FillMethod::Radial180) {
        // Centred on the middle of the origin edge; the sector covers the half inside the rectangle.
        static constexpr float EDGE_X[4] = {0.5f, 0.0f, 0.5f, 1.0f};
        static constexpr float EDGE_Y[4] = {0.0f, 0.5f, 1.0f, 0.5f};
        static constexpr float HALF_START[4] = {0.0f, 270.0f, 180.0f, 90.0f};
        const int o = std::clamp(FillOrigin, 0, 3);
        shape.Centre = Vector2(r.X + r.Width * EDGE_X[o], r.Y + r.Height * EDGE_Y[o]);
        const float ccwStart = HALF_START[o];
        // Angles are not wrapped: a clockwise fill from the left edge starts at 450.
        shape.StartDegrees = FillClockwise ? ccwStart + 180.0f : ccwStart;
        shape.SweepDegrees = clockwise * 180.0f * f;
    } else {
        // Centred in the rectangle, starting from the direction of the origin edge.
        static constexpr float DIRECTION[4] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        const int o = std::clamp(FillOrigin, 0, 3);
        shape.Centre = r.Center();
        shape.StartDegrees = DIRECTION[o];
        shape.SweepDegrees = clockwise * 360.0f * f;
    }
    return shape;
}

QUILLON_ENUM_NAMES(Image::ImageType, Simple, Sliced, Tiled, Filled)
QUILLON_ENUM_NAMES(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

void Image::Reflect(Reflection<Image>& r) {
    // FillAmount is bound through its setter, so values written by reflection are clamped too.
    r.Base<Graphic>()
        .Field("Sprite", &Image::Sprite)
        .Field("Type", &Image::Type)
        .Field("Method", &Image::Method)
        .Field("FillOrigin", &Image::FillOrigin)
        .Field("FillClockwise", &Image::FillClockwise)
        .Field("PreserveAspect", &Image::PreserveAspect)
        .Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace quillon::platform
