#pragma once

#include "platform/object/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A drop shadow under the graphic on the same object: a copy in EffectColor moved by
// EffectDistance. The front end draws it; here it is data.
class Shadow : public Behaviour {
    QUILLON_COMPONENT(Shadow)

public:
    static void Reflect(Reflection<Shadow>& r);
    Shadow() = default;
    Shadow(const Shadow& other) = default;

    Color EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 EffectDistance{1.0f, -1.0f};
    bool UseGraphicAlpha = true;
};

// An outline: four shadow copies, one toward each diagonal by EffectDistance.
class Outline final : public Shadow {
    QUILLON_COMPONENT(Outline)

public:
    Outline() = default;
    Outline(const Outline& other) = default;
};

}  // namespace quillon::platform
