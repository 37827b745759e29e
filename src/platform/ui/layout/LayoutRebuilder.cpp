#include "platform/ui/UiKinds.h"
#include "platform/ui/layout/LayoutRebuilder.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/RectTransform.h"

namespace quillon::platform {

bool LayoutUtility::IgnoresLayout(const GameObject* go) {
    if (!go) return true;
    for (auto& c : go->Components()) {
        auto* e = UiCast<const LayoutElement>(c, UI_KIND_LAYOUT_ELEMENT);
        if (e && e->Enabled() && e->IgnoreLayout) return true;
    }
    return false;
}

LayoutSizes LayoutUtility::GetSizes(const RectTransform* rect, int axis) {
    LayoutSizes s;
    const GameObject* go = rect ? rect->GetGameObject() : nullptr;
    if (!go) return s;
    for (auto& c : go->Components()) {
        if (auto* group = UiCast<const LayoutGroup>(c, UI_KIND_LAYOUT_GROUP); group && group->Enabled()) {
            const LayoutSizes g = group->CalculateLayout(axis);
            s.Min = std::max(s.Min, g.Min);
            s.Preferred = std::max(s.Preferred, g.Preferred);
            s.Flexible = std::max(s.Flexible, g.Flexible);
        } else if (auto* graphic = UiCast<const Graphic>(c, UI_KIND_GRAPHIC); graphic && graphic->Enabled()) {
            s.Preferred = std::max(s.Preferred, graphic->PreferredSize()[axis]);
        }
    }
    for (auto& c : go->Components()) {
        auto* e = UiCast<const LayoutElement>(c, UI_KIND_LAYOUT_ELEMENT);
        if (!e || !e->Enabled()) continue;
        const float min = axis == 0 ? e->MinWidth : e->MinHeight;
        const float preferred = axis == 0 ? e->PreferredWidth : e->PreferredHeight;
        const float flexible = axis == 0 ? e->FlexibleWidth : e->FlexibleHeight;
        if (min >= 0.0f) s.Min = min;
        if (preferred >= 0.0f) s.Preferred = preferred;
        if (flexible >= 0.0f) s.Flexible = flexible;
    }
    s.Preferred = std::max(s.Min, s.Preferred);
    return s;
}

namespace {
// Places the rectangles top down, each from its parent's rectangle.
void ApplyTree(GameObject& go, const Rect& parentRect) {
    RectTransform* rt = FindUi<RectTransform>(go, UI_KIND_RECT);
    Rect own;
    if (rt) {
        rt->ApplyWithin(parentRect);
        own = rt->GetRectWithin(parentRect);
    }
    for (std::size_t i = 0; i < go.Children().size(); ++i) {
        GameObject& child = *go.Children()[i];
        if (child.ActiveSelf()) ApplyTree(child, own);
    }
}
}  // namespace

void LayoutRebuilder::RebuildSubtree(GameObject* root) {
    if (!root) return;
    for (int axis = 0; axis < 2; ++axis) {
        root->Walk(false, [axis](const GameObject& go) {
            for (auto& c : go.Components()) {
                if (auto* fitter = UiCast<ContentSizeFitter>(c, UI_KIND_FITTER); fitter && fitter->Enabled())
                    fitter->SetLayout(axis);
            }
            for (auto& c : go.Components()) {
                if (auto* group = UiCast<LayoutGroup>(c, UI_KIND_LAYOUT_GROUP); group && group->Enabled()) group->SetLayout(axis);
            }
            return true;
        });
    }
    RectTransform* rootRect = FindUi<RectTransform>(*root, UI_KIND_RECT);
    ApplyTree(*root, rootRect ? rootRect->ParentRect() : Rect());
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->GetGameObject()) return;
    rect->ApplyChain();
    RebuildSubtree(rect->GetGameObject());
}

}  // namespace quillon::platform
