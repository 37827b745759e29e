#pragma once

#include "platform/ui/layout/LayoutGroup.h"

namespace quillon::platform {

class GameObject;
class RectTransform;

// The sizes layout reads from an element: a LayoutElement's set values win; otherwise the larger
// of what a layout group on it needs and what its graphic prefers.
class LayoutUtility {
public:
    static LayoutSizes GetSizes(const RectTransform* rect, int axis);
    static float GetMinSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).Min; }
    static float GetPreferredSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).Preferred; }
    static float GetFlexibleSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).Flexible; }
    // True when the element is skipped by the groups above it.
    static bool IgnoresLayout(const GameObject* go);
};

class Component;

class LayoutRebuilder {
public:
    // Lays out the subtree under `rect` now: the horizontal axis of every group and fitter, top
    // down, then the vertical axis; then the rectangles are placed. Its canvas is laid out again
    // at the next pass too.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // The same for every active object under `root`.
    static void RebuildSubtree(GameObject* root);

    // Has the layout pass lay out the canvases above an element again (every canvas up the
    // chain is marked). Layout passes themselves mark nothing.
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void MarkLayoutForRebuild(const GameObject* go);
    // Marks the canvases above a changed object when the change can move UI elements (installed as
    // the object tree's listener by the UI system).
    static void OnTreeChanged(GameObject& changed, const Component* component);

private:
    inline static int passes_ = 0;  // layout passes running now
};

}  // namespace quillon::platform
