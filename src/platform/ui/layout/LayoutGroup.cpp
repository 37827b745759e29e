/*
 * Measures and places the children of rows, columns and grids, one axis per call (0 horizontal, 1
 * vertical). CalculateLayout works out what a group needs, and SetLayout divides the rectangle's
 * actual size and writes the result through SetChildAlongAxis. Both work on the same filtered
 * child list, borrowed from a per-thread stack so that nested groups do not overwrite each
 * other's. Rows and columns ask their children for sizes, while a grid gives each child the same
 * cell.
 */
#include "platform/ui/UiKinds.h"
#include "platform/ui/layout/LayoutGroup.h"

#include <algorithm>
#include <deque>
#include <climits>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/ui/layout/LayoutRebuilder.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {
namespace {

// How many cells of `step` fit into `room` (at least one): a huge ratio or a rect that is not a
// number must not overflow the count.
int CellsThatFit(float room, float step) {
    // The added 0.001 keeps float rounding from costing a cell: room 299.9995 with step 100 still
    // gives 3.
    const double cells = std::floor((static_cast<double>(room) + 0.001) / step);
    // The negated test also catches NaN, which fails every ordered comparison, and turns it into
    // one cell.
    if (!(cells >= 1.0)) return 1;
    // Converting a double beyond the int range is undefined, so the count stops at INT_MAX first.
    return cells >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(cells);
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    LayoutChildren(out);
    return out;
}

void LayoutGroup::LayoutChildren(std::vector<RectTransform*>& out) const {
    // Cleared before the object check, so a reused list never keeps the children of an earlier
    // group.
    out.clear();
    const GameObject* go = GetGameObject();
    if (!go) return;
    for (auto& child : go->Children()) {
        if (!child->ActiveSelf()) continue;
        RectTransform* rt = FindUi<RectTransform>(*child, UI_KIND_RECT);
        if (!rt || LayoutUtility::IgnoresLayout(child.get())) continue;
        out.push_back(rt);
    }
}

namespace {
// Reused child lists, one per depth of nested groups, so a steady layout pass allocates nothing
// (a group's sizes ask the groups below it while its own list is in use).
struct ChildLists {
    std::deque<std::vector<RectTransform*>> Lists;  // a deque keeps the lists in use in place
    std::size_t Depth = 0;
};
ChildLists& Lists() {
    thread_local ChildLists lists;
    return lists;
}
// Borrows the list of the current depth for the life of the scope.
class BorrowedChildren {
public:
    explicit BorrowedChildren(const LayoutGroup& group) : lists_(Lists()) {
        if (lists_.Lists.size() <= lists_.Depth) lists_.Lists.emplace_back();
        // The depth goes up before the list is filled or used, so a group measured while this
        // scope lives borrows the next list. Scopes must end in reverse order, as local variables
        // do.
        list_ = &lists_.Lists[lists_.Depth++];
        group.LayoutChildren(*list_);
    }
    ~BorrowedChildren() { --lists_.Depth; }
    // A copy would lower the depth twice for one borrow.
    BorrowedChildren(const BorrowedChildren&) = delete;
    BorrowedChildren& operator=(const BorrowedChildren&) = delete;
    std::vector<RectTransform*>& Get() { return *list_; }

private:
    ChildLists& lists_;
    std::vector<RectTransform*>* list_;
};
}  // namespace

// TextAnchor is declared in rows of three, so the remainder is the column and the quotient the
// row: MiddleRight is 5, which gives 2 * 0.5 = 1 across and 1 * 0.5 = 0.5 down. Reordering the
// enum would break this.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(ChildAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Adds the aligned share of the spare room to the leading padding. With width 200, padding 10 on
// both sides and 100 required, the surplus is 80 and a centred block starts at 10 + 40 = 50. The
// surplus may be negative: content that is too large then starts before the padding unless aligned
// to the leading edge.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* rt = RectTransform::Of(this);
    const float padding = axis == 0 ? Padding.Horizontal() : Padding.Vertical();
    const float required = requiredSpaceWithoutPadding + padding;
    const float available = rt ? rt->GetRect().Size()[axis] : 0.0f;
    const float surplus = available - required;
    return (axis == 0 ? Padding.Left : Padding.Top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child->SizeDelta()[axis]);
}

// --- rows and columns ---

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand,
                                                 LayoutSizes& out) const {
    // An uncontrolled child counts with its size delta as both minimum and preferred size, so its
    // own content is not asked.
    if (!control) {
        out.Min = child->SizeDelta()[axis];
        out.Preferred = out.Min;
        out.Flexible = 0.0f;
    } else {
        out = LayoutUtility::GetSizes(child, axis);
    }
    // Applies to uncontrolled children too: their slot grows, while the child itself keeps its
    // size.
    if (forceExpand) out.Flexible = std::max(out.Flexible, 1.0f);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis) const {
    const float padding = axis == 0 ? Padding.Horizontal() : Padding.Vertical();
    const bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
    const bool expand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
    // True when the axis runs across the group's direction: the width of a column or the height of
    // a row. The largest child then decides, instead of the sum.
    const bool alongOther = IsVertical() != (axis == 1);
    LayoutSizes total{padding, padding, 0.0f};
    BorrowedChildren borrowed(*this);
    const auto& children = borrowed.Get();
    for (RectTransform* child : children) {
        LayoutSizes s;
        ChildSizes(child, axis, control, expand, s);
        if (alongOther) {
            total.Min = std::max(s.Min + padding, total.Min);
            total.Preferred = std::max(s.Preferred + padding, total.Preferred);
            total.Flexible = std::max(s.Flexible, total.Flexible);
        } else {
            total.Min += s.Min + Spacing;
            total.Preferred += s.Preferred + Spacing;
            total.Flexible += s.Flexible;
        }
    }
    // The loop adds spacing after each child, so the last one is taken off: three children of 50
    // with spacing 10 give 180 - 10 = 170 plus padding. An empty group has added none.
    if (!alongOther && !children.empty()) {
        total.Min -= Spacing;
        total.Preferred -= Spacing;
    }
    // Keeps the divisor of the interpolation in SetLayout from going negative.
    total.Preferred = std::max(total.Min, total.Preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const RectTransform* rt = RectTransform::Of(this);
    if (!rt) return;
    const float size = rt->GetRect().Size()[axis];
    const bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
    const bool expand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOther = IsVertical() != (axis == 1);
    const float padding = axis == 0 ? Padding.Horizontal() : Padding.Vertical();
    BorrowedChildren borrowed(*this);
    auto& children = borrowed.Get();
    // Reverses only the borrowed list, which is refilled on each borrow; the sibling order of the
    // objects stays.
    if (ReverseArrangement) std::reverse(children.begin(), children.end());

    if (alongOther) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            LayoutSizes s;
            ChildSizes(child, axis, control, expand, s);
            // With size 100, padding 20 and a child of minimum 30 and preferred 50, the child gets
            // 50, or the full inner 80 if it is flexible. When the inner room drops below the
            // minimum, the minimum wins and the child overflows.
            const float required = std::clamp(inner, s.Min, s.Flexible > 0.0f ? std::max(size, s.Min) : s.Preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    // Borrows its own list one level deeper, so the list held here, reversed or not, is left
    // alone.
    const LayoutSizes total = CalculateLayout(axis);
    float pos = axis == 0 ? Padding.Left : Padding.Top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - total.Preferred;
    if (surplus > 0.0f) {
        if (total.Flexible == 0.0f) {
            // The total includes padding and StartOffset adds it again, so it is taken off here.
            // Without flexible children the whole block is aligned instead of stretched.
            pos = StartOffset(axis, total.Preferred - padding);
        } else {
            // Room per unit of weight: a surplus of 60 over weights 1 and 2 gives 20 per unit, so
            // the children grow by 20 and 40.
            flexibleMultiplier = surplus / total.Flexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Moves all children from minimum (0) to preferred (1) in step: totals of 100 and 200 in a
    // size of 150 give 0.5. Equal totals would divide by zero. Below the total minimum the factor
    // stays 0 and the children run past the rectangle.
    if (total.Min != total.Preferred) {
        minMaxLerp = std::clamp((size - total.Min) / (total.Preferred - total.Min), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        LayoutSizes s;
        ChildSizes(child, axis, control, expand, s);
        float childSize = s.Min + (s.Preferred - s.Min) * minMaxLerp;
        childSize += s.Flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot, not by the child's own size, so an uncontrolled child does not
        // pull the next one closer.
        pos += childSize + Spacing;
    }
}

// --- grid ---

LayoutSizes GridLayoutGroup::CalculateLayout(int axis) const {
    BorrowedChildren borrowed(*this);
    const int count = static_cast<int>(borrowed.Get().size());
    const int n = ConstraintCountOrOne();
    int minCells = 1;
    int preferredCells = 1;
    if (axis == 0) {
        if (Constraint == ConstraintKind::FixedColumnCount) {
            minCells = preferredCells = n;
        } else if (Constraint == ConstraintKind::FixedRowCount) {
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            minCells = preferredCells = (count + n - 1) / n;
        } else {
            minCells = 1;
            // Aims at a roughly square grid: 10 children prefer 4 columns. An empty grid gives 0
            // here, which the max with Min below makes up for.
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        LayoutSizes s;
        s.Min = Padding.Horizontal() + (CellSize.x + Spacing.x) * static_cast<float>(minCells) - Spacing.x;
        s.Preferred = Padding.Horizontal() + (CellSize.x + Spacing.x) * static_cast<float>(preferredCells) - Spacing.x;
        s.Preferred = std::max(s.Min, s.Preferred);
        return s;
    }
    int rows;
    if (Constraint == ConstraintKind::FixedColumnCount) {
        rows = (count + n - 1) / n;
    } else if (Constraint == ConstraintKind::FixedRowCount) {
        rows = n;
    } else {
        // The row count follows from the width the rectangle has now, so the horizontal axis must
        // be settled before this one is measured.
        const RectTransform* rt = RectTransform::Of(this);
        const float width = rt ? rt->GetRect().Width : 0.0f;
        const float step = CellSize.x + Spacing.x;
        // One spacing is added to the room because the last cell has none after it: width 320,
        // cells of 100 and spacing 10 give 330 / 110 = 3 columns.
        int columns = step <= 0.0f ? std::max(count, 1) : CellsThatFit(width - Padding.Horizontal() + Spacing.x, step);
        // Capping at the child count also keeps the rounding sum below from overflowing when the
        // fit is INT_MAX.
        columns = std::min(columns, std::max(count, 1));
        rows = (count + columns - 1) / columns;
    }
    LayoutSizes s;
    s.Min = Padding.Vertical() + (CellSize.y + Spacing.y) * static_cast<float>(rows) - Spacing.y;
    s.Preferred = s.Min;
    return s;
}

void GridLayoutGroup::SetLayout(int axis) {
    const RectTransform* rt = RectTransform::Of(this);
    if (!rt) return;
    BorrowedChildren borrowed(*this);
    const auto& children = borrowed.Get();
    const int count = static_cast<int>(children.size());
    // The clamps below run from 1 to the count, so they need at least one child.
    if (count == 0) return;
    const Vector2 size = rt->GetRect().Size();
    const int n = ConstraintCountOrOne();
    int cellsX = 1;
    int cellsY = 1;
    if (Constraint == ConstraintKind::FixedColumnCount) {
        cellsX = n;
        if (count > cellsX) cellsY = (count + cellsX - 1) / cellsX;
    } else if (Constraint == ConstraintKind::FixedRowCount) {
        cellsY = n;
        if (count > cellsY) cellsX = (count + cellsY - 1) / cellsY;
    } else {
        auto fit = [&](int a, float padding) {
            const float step = CellSize[a] + Spacing[a];
            // INT_MAX stands for no limit; the child count cuts it down below.
            if (step <= 0.0f) return INT_MAX;
            return CellsThatFit(size[a] - padding + Spacing[a], step);
        };
        cellsX = fit(0, Padding.Horizontal());
        cellsY = fit(1, Padding.Vertical());
    }
    // Corners are declared left before right and upper before lower, so LowerRight (3) gives 1 for
    // both.
    const int cornerX = static_cast<int>(StartCorner) % 2;
    const int cornerY = static_cast<int>(StartCorner) / 2;
    int perMainAxis;
    int actualX;
    int actualY;
    if (StartAxis == StartAxisKind::Horizontal) {
        perMainAxis = std::max(1, std::min(cellsX, count));
        actualX = std::clamp(cellsX, 1, count);
        // Counts only the rows in use, so the alignment ignores empty ones: 5 children with room
        // for 3 by 4 cells make a block of 3 by 2.
        actualY = std::clamp(cellsY, 1, (count + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = std::max(1, std::min(cellsY, count));
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, (count + perMainAxis - 1) / perMainAxis);
    }
    const Vector2 required(static_cast<float>(actualX) * CellSize.x + static_cast<float>(actualX - 1) * Spacing.x,
                           static_cast<float>(actualY) * CellSize.y + static_cast<float>(actualY - 1) * Spacing.y);
    const float start = StartOffset(axis, required[axis]);
    for (int i = 0; i < count; ++i) {
        int px;
        int py;
        if (StartAxis == StartAxisKind::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Mirrors the place within the used block: column 0 of 3 becomes column 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        const int p = axis == 0 ? px : py;
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], axis,
                          start + (CellSize[axis] + Spacing[axis]) * static_cast<float>(p), CellSize[axis]);
    }
}

QUILLON_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                   LowerCenter, LowerRight)
QUILLON_ENUM_NAMES(GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
QUILLON_ENUM_NAMES(GridLayoutGroup::StartAxisKind, Horizontal, Vertical)
QUILLON_ENUM_NAMES(GridLayoutGroup::ConstraintKind, Flexible, FixedColumnCount, FixedRowCount)
QUILLON_FIELDS_OF(RectOffset, Left, Right, Top, Bottom)

void LayoutGroup::Reflect(Reflection<LayoutGroup>& r) {
    r.Field("Padding", &LayoutGroup::Padding).Field("ChildAlignment", &LayoutGroup::ChildAlignment);
}

void HorizontalOrVerticalLayoutGroup::Reflect(Reflection<HorizontalOrVerticalLayoutGroup>& r) {
    // Padding and ChildAlignment are registered by LayoutGroup::Reflect, so they are not listed
    // again here.
    r.Base<LayoutGroup>()
        .Field("Spacing", &HorizontalOrVerticalLayoutGroup::Spacing)
        .Field("ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::ChildForceExpandWidth)
        .Field("ChildForceExpandHeight", &HorizontalOrVerticalLayoutGroup::ChildForceExpandHeight)
        .Field("ChildControlWidth", &HorizontalOrVerticalLayoutGroup::ChildControlWidth)
        .Field("ChildControlHeight", &HorizontalOrVerticalLayoutGroup::ChildControlHeight)
        .Field("ReverseArrangement", &HorizontalOrVerticalLayoutGroup::ReverseArrangement);
}

void GridLayoutGroup::Reflect(Reflection<GridLayoutGroup>& r) {
    // ConstraintCount is registered as the raw field; the layout code reads zero or less as 1
    // through ConstraintCountOrOne.
    r.Base<LayoutGroup>()
        .Field("CellSize", &GridLayoutGroup::CellSize)
        .Field("Spacing", &GridLayoutGroup::Spacing)
        .Field("StartCorner", &GridLayoutGroup::StartCorner)
        .Field("StartAxis", &GridLayoutGroup::StartAxis)
        .Field("Constraint", &GridLayoutGroup::Constraint)
        .Field("ConstraintCount", &GridLayoutGroup::ConstraintCount);
}

}  // namespace quillon::platform
