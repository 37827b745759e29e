#pragma once

#include <array>
#include <string>

#include "platform/object/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"

namespace quillon::platform {

template <class T>
class Reflection;

class GameObject;
class Transform;

// The rectangle of a UI element, kept beside the object's Transform. The rectangle is placed in
// its parent's rectangle by anchors (fractions of the parent rectangle), a pivot (a fraction of
// its own rectangle), the anchored position (the pivot's offset from the anchor reference point)
// and the size delta (its size beyond the distance between the anchors).
//
// The Transform stays the truth for the object's place in the world: the rectangle writes the
// pivot's local position into it, and a position set on the Transform directly is read back into
// the anchored position. Under an overlay canvas world space is screen space (pixels, origin at
// the bottom left, y up).
class RectTransform final : public Component {
    QUILLON_COMPONENT(RectTransform)

public:
    static void Reflect(Reflection<RectTransform>& r);
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    Vector2 AnchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Edges relative to the anchors: offsetMin is the lower left corner's offset from the lower
    // left anchor, offsetMax the upper right corner's from the upper right anchor.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Stretched over the whole parent (anchors 0..1, no offsets).
    void StretchToParent();
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in its own local space (relative to the pivot).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // The parent's local rectangle; a zero rectangle when the parent is no UI element.
    Rect ParentRect() const;
    // Lower left, upper left, upper right, lower right, in world (for overlay canvases, screen) space.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The screen rectangle around the world corners.
    platform::Rect ScreenRect() const;
    // Whether a screen point lies inside the rectangle (rotation and scale are honoured).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The screen point in this rectangle's local space; false when the element has zero scale.
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;

    // Writes the pivot's local position into the Transform from the current parent rectangle
    // (after adopting a position set on the Transform directly). The UI pass does this each frame.
    void Apply();
    // Applies this rectangle and its ancestors, root first, so world queries see current values.
    void ApplyChain() const;

    // The same, with the parent's rectangle already known (for passes that walk down the tree).
    Rect GetRectWithin(const Rect& parentRect) const;
    void ApplyWithin(const Rect& parentRect);

    // The screen point in the local space of a rectangle placed by `localToWorld`.
    static bool ScreenPointToLocal(const Matrix4x4& localToWorld, Vector2 screenPoint, Vector2& local);
    static bool Contains(const Rect& rect, Vector2 local) {
        // Edges count as inside on both sides so that neighbouring cells leave no gap.
        return local.x >= rect.XMin() && local.x <= rect.XMax() && local.y >= rect.YMin() && local.y <= rect.YMax();
    }
    // The local matrix of a Transform (position, rotation, scale).
    static Matrix4x4 LocalMatrix(const Transform& t);

    // The object's RectTransform, or null.
    static RectTransform* Of(const GameObject* go);
    static RectTransform* Of(const Component* c);

private:
    Vector2 AnchorReference(const Rect& parentRect) const;
    void Sync(const Rect& parentRect) const;
    // Reads the current placement, changes one of its values and places the rect again.
    // A change of any value marks the layout above for rebuilding.
    template <class F>
    void Edit(F&& change) {
        const Rect parent = ParentRect();
        Sync(parent);
        const Values before = Current();
        change();
        ApplyWithin(parent);
        if (!(Current() == before)) Changed();
    }
    struct Values {
        Vector2 AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition;
        bool operator==(const Values&) const = default;
    };
    Values Current() const { return Values{anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_}; }
    void Changed() const;
    bool IsRootCanvasRect() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_{0.0f, 0.0f};
    mutable Vector2 written_{0.0f, 0.0f};
    mutable bool hasWritten_ = false;
};

// A new active object with a RectTransform as the last child of `parent` (a scene root when null).
GameObject* CreateUiObject(std::string name, GameObject* parent = nullptr);

}  // namespace quillon::platform
