#pragma once

#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

template <class T>
class Reflection;

class RectTransform;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct RectOffset {
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
};

// Sizes an element reports for layout along one axis.
struct LayoutSizes {
    float Min = 0.0f;
    float Preferred = 0.0f;
    float Flexible = 0.0f;
};

// Places the active children of its object (those not ignoring layout) inside its rectangle.
// The layout pass runs after LateUpdate each frame, and at once through LayoutRebuilder.
class LayoutGroup : public Behaviour {
public:
    static void Reflect(Reflection<LayoutGroup>& r);
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other) = default;

    RectOffset Padding;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;

    // What the group needs along an axis (0 horizontal, 1 vertical) for its children.
    virtual LayoutSizes CalculateLayout(int axis) const = 0;
    // Places and sizes the children along an axis.
    virtual void SetLayout(int axis) = 0;

    // The children the group lays out, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // The same into `out` (cleared first), reusing its storage.
    void LayoutChildren(std::vector<RectTransform*>& out) const;

protected:
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
};

// A row (horizontal) or column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Reflect(Reflection<HorizontalOrVerticalLayoutGroup>& r);
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;

    float Spacing = 0.0f;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;
    bool ChildControlWidth = true;
    bool ChildControlHeight = true;
    bool ReverseArrangement = false;

    LayoutSizes CalculateLayout(int axis) const override;
    void SetLayout(int axis) override;

protected:
    virtual bool IsVertical() const = 0;

private:
    void ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, LayoutSizes& out) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    QUILLON_COMPONENT(HorizontalLayoutGroup)

public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;

protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    QUILLON_COMPONENT(VerticalLayoutGroup)

public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup& other) = default;

protected:
    bool IsVertical() const override { return true; }
};

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup final : public LayoutGroup {
    QUILLON_COMPONENT(GridLayoutGroup)

public:
    static void Reflect(Reflection<GridLayoutGroup>& r);
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxisKind { Horizontal, Vertical };
    enum class ConstraintKind { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup& other) = default;

    Vector2 CellSize{100.0f, 100.0f};
    Vector2 Spacing{0.0f, 0.0f};
    Corner StartCorner = Corner::UpperLeft;
    StartAxisKind StartAxis = StartAxisKind::Horizontal;
    ConstraintKind Constraint = ConstraintKind::Flexible;
    int ConstraintCount = 2;

    LayoutSizes CalculateLayout(int axis) const override;
    void SetLayout(int axis) override;

private:
    int ConstraintCountOrOne() const { return ConstraintCount > 0 ? ConstraintCount : 1; }
};

}  // namespace quillon::platform
