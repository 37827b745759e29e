/*
 * Works out element sizes and runs the layout pass over a subtree. RebuildSubtree walks the
 * objects once per axis, letting fitters and groups write their results, and places the rectangles
 * from the top down when both axes are done. MarkLayoutForRebuild goes the other way, up the
 * parents, and marks canvases for a later pass. The counter passes_ ties the two together: while
 * it is above zero, marking does nothing.
 */
#include "platform/ui/UiKinds.h"
#include "platform/ui/layout/LayoutRebuilder.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/RectTransform.h"

namespace quillon::platform {

// A null object counts as ignored. A disabled LayoutElement has no say, and one enabled element
// with the flag set is enough.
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
    // Groups and graphics are combined by maximum in a loop of their own, so that the
    // LayoutElement values below override them whatever the order of the components.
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
        // A negative value means not set, while zero is a real override. With a group preferring
        // 120 and PreferredWidth at 80, the result is 80. If several elements set the same value,
        // the last one wins.
        if (min >= 0.0f) s.Min = min;
        if (preferred >= 0.0f) s.Preferred = preferred;
        if (flexible >= 0.0f) s.Flexible = flexible;
    }
    // Keeps Preferred from falling below Min: a minimum of 100 with a preferred size of 80 gives
    // 100 for both.
    s.Preferred = std::max(s.Min, s.Preferred);
    return s;
}

namespace {
// Places the rectangles top down, each from its parent's rectangle.
void ApplyTree(GameObject& go, const Rect& parentRect) {
    RectTransform* rt = FindUi<RectTransform>(go, UI_KIND_RECT);
    // Stays a zero rectangle if the object has no RectTransform, and its children are then placed
    // against that.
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
    // What the pass writes into rectangles is its output, not a change to lay out again.
    struct Running {
        // A counter rather than a flag, so that a nested pass ending does not switch marking back
        // on for the outer one.
        Running() { ++passes_; }
        ~Running() { --passes_; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running;
    // The whole subtree finishes the horizontal axis before the vertical one starts, so heights
    // can be worked out from final widths.
    for (int axis = 0; axis < 2; ++axis) {
        root->Walk(false, [axis](const GameObject& go) {
            // Fitters go before groups on the same object, so a group arranges its children in the
            // size its fitter has just set.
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
    // RebuildSubtree places only this object and what is below it, so the ancestors have to be
    // placed first.
    rect->ApplyChain();
    RebuildSubtree(rect->GetGameObject());
    // The pass from the root may place things differently (groups above this subtree).
    MarkLayoutForRebuild(rect->GetGameObject());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect) MarkLayoutForRebuild(rect->GetGameObject());
}

void LayoutRebuilder::MarkLayoutForRebuild(const GameObject* go) {
    if (passes_ > 0) return;
    // Starts at the object itself, so a canvas on it is marked too.
    for (const GameObject* g = go; g; g = g->Parent()) {
        if (Canvas* canvas = FindUi<Canvas>(*g, UI_KIND_CANVAS)) canvas->Layout().MarkDirty();
    }
}

void LayoutRebuilder::OnTreeChanged(GameObject& changed, const Component* component) {
    constexpr std::uint32_t LAYOUT_KINDS = UI_KIND_RECT | UI_KIND_CANVAS | UI_KIND_GRAPHIC | UI_KIND_LAYOUT_GROUP |
                                           UI_KIND_LAYOUT_ELEMENT | UI_KIND_FITTER | UI_KIND_SCALER;
    // A change without a component passes this test and marks the canvases.
    if (component && !(UiKindOf(*component) & LAYOUT_KINDS)) return;
    MarkLayoutForRebuild(&changed);
}

}  // namespace quillon::platform
