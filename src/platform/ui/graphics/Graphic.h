#pragma once

#include <memory>
#include <string>

#include "platform/object/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/rendering/Material.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

template <class T>
class Reflection;

class Canvas;
class RectTransform;

// Base of everything a canvas draws: a colour, a material and whether it catches pointer hits.
// Control transitions tint through TintColor, which leaves Color (the authored colour) alone.
class Graphic : public Behaviour {
public:
    static void Reflect(Reflection<Graphic>& r);
    Graphic() = default;
    Graphic(const Graphic& other) = default;

    Color GetColor() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    bool RaycastTarget = true;
    // Null for the default UI material.
    std::shared_ptr<platform::Material> Material;

    // Tint laid over the colour by control transitions (and fades of the toggle mark).
    Color TintColor() const { return tint_; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // Colour × tint × the alpha of the canvas groups above: what the front end draws.
    Color DrawColor() const;

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas at or above this object.
    Canvas* GetCanvas() const;

    // The size the graphic would like for layout (0 when it has no preference).
    virtual Vector2 PreferredSize() const { return Vector2(0.0f); }

private:
    Color color_ = Color::WHITE;
    Color tint_ = Color::WHITE;
};

}  // namespace quillon::platform
