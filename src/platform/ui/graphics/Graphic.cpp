/*
 * Keeps the tint laid over the authored colour, computes the colour to draw and finds the canvas a
 * graphic belongs to. Both fades overwrite only tint_, and DrawColor combines the parts afresh on
 * each call.
 */
#include "platform/ui/UiKinds.h"
#include "platform/ui/graphics/Graphic.h"

#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Headless the fade completes at once; the front end may animate between draws.
    (void)duration;
    (void)ignoreTimeScale;
    // Without useAlpha the tint keeps its present alpha, so a colour transition does not undo an
    // earlier CrossFadeAlpha.
    tint_ = Color(target.r, target.g, target.b, useAlpha ? target.a : tint_.a);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    (void)duration;
    (void)ignoreTimeScale;
    tint_.a = alpha;
}

Color Graphic::DrawColor() const {
    Color c = color_ * tint_;
    // Colour alpha 0.8, tint alpha 0.5 and group alpha 0.5 give 0.2.
    c.a *= CanvasGroup::EffectiveAlpha(GetGameObject());
    return c;
}

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

Canvas* Graphic::GetCanvas() const {
    for (const GameObject* g = GetGameObject(); g; g = g->Parent()) {
        Canvas* c = FindUi<Canvas>(*g, UI_KIND_CANVAS);
        // A disabled canvas is passed over, so its graphics fall to the next enabled one above.
        if (c && c->Enabled()) return c;
    }
    return nullptr;
}

void Graphic::Reflect(Reflection<Graphic>& r) {
    r.Property("Color", &Graphic::GetColor, &Graphic::SetColor)
        .Field("RaycastTarget", &Graphic::RaycastTarget)
        .Field("Material", &Graphic::Material);
}

}  // namespace quillon::platform
