#pragma once

#include "platform/math/Rect.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/rendering/Texture.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A whole texture (or the part `UvRect` names, in 0..1 texture coordinates) drawn in the
// element's rectangle; the texture may be a camera's render target.
class RawImage final : public Graphic {
    QUILLON_COMPONENT(RawImage)

public:
    static void Reflect(Reflection<RawImage>& r);
    RawImage() = default;
    RawImage(const RawImage& other) = default;

    TexturePtr Texture;
    platform::Rect UvRect{0.0f, 0.0f, 1.0f, 1.0f};

    Vector2 PreferredSize() const override {
        if (!Texture) return Vector2(0.0f);
        return Vector2(static_cast<float>(Texture->Width()) * UvRect.Width, static_cast<float>(Texture->Height()) * UvRect.Height);
    }
};

}  // namespace quillon::platform
