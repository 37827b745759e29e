#pragma once

#include "platform/object/Behaviour.h"

namespace quillon::platform {

template <class T>
class Reflection;

// Clips the elements below it to its object's rectangle: they are drawn and hit only inside it.
// Mask clips by its graphic's shape (modelled as the rectangle); RectMask2D by the rectangle.
class Mask final : public Behaviour {
    QUILLON_COMPONENT(Mask)

public:
    static void Reflect(Reflection<Mask>& r);
    Mask() = default;
    Mask(const Mask& other) = default;

    bool ShowMaskGraphic = true;
};

class RectMask2D final : public Behaviour {
    QUILLON_COMPONENT(RectMask2D)

public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& other) = default;
};

}  // namespace quillon::platform
