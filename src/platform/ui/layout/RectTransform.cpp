/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and writes the pivot's
 * place into the Transform. Rectangles are computed on demand, either by climbing the parents
 * (GetRect) or from a parent rectangle handed down (GetRectWithin, ApplyWithin). Setters run
 * through Edit, which adopts a position set on the Transform, makes the change, places the
 * rectangle and marks the layout if a value differs. The last position written is remembered in
 * written_, which lets Sync tell an outside move from its own write. Root canvases are the
 * exception, as their size and place come from the canvas.
 */
#include "platform/ui/layout/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/layout/LayoutRebuilder.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

RectTransform* RectTransform::Of(const GameObject* go) { return go ? FindUi<RectTransform>(*go, UI_KIND_RECT) : nullptr; }
RectTransform* RectTransform::Of(const Component* c) { return c ? Of(c->GetGameObject()) : nullptr; }

bool RectTransform::IsRootCanvasRect() const {
    const GameObject* go = GetGameObject();
    if (!go) return false;
    const Canvas* canvas = FindUi<Canvas>(*go, UI_KIND_CANVAS);
    return canvas && canvas->IsRootCanvas();
}

// Recurses through GetRect until it meets a root canvas, a parent without a rectangle or the top
// of the tree. The cost grows with depth, so passes that walk down use the Within methods instead.
Rect RectTransform::ParentRect() const {
    const GameObject* go = GetGameObject();
    if (!go || !go->Parent()) return Rect();
    const RectTransform* parent = Of(go->Parent());
    return parent ? parent->GetRect() : Rect();
}

Rect RectTransform::GetRect() const {
    if (IsRootCanvasRect()) return GetRectWithin(Rect());
    return GetRectWithin(ParentRect());
}

Rect RectTransform::GetRectWithin(const Rect& parentRect) const {
    if (IsRootCanvasRect()) {
        const Canvas* canvas = FindUi<Canvas>(*GetGameObject(), UI_KIND_CANVAS);
        // A world-space canvas is as large as its own size, around its pivot.
        if (canvas->Mode == RenderMode::WorldSpace) return Rect(-pivot_ * sizeDelta_, sizeDelta_);
        // Other modes centre the rectangle on the origin whatever the pivot: a canvas of 800 by
        // 600 runs from (-400, -300) to (400, 300).
        const Vector2 size = canvas->CanvasSize();
        return Rect(-size * 0.5f, size);
    }
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a size delta of -20, the width is 800 *
    // 0.5 - 20 = 380. A pivot of 0.5 then puts the left edge at -190.
    const Vector2 size = parentRect.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_ * size, size);
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // The pivot picks a point between the anchors: 0 gives the minimum anchor, 1 the maximum. For
    // a parent from -400 to 400 with anchors at 0.25 and 0.75, a pivot of 0 gives -200 and a pivot
    // of 0.5 gives 0.
    const Vector2 reference = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.Position() + parent.Size() * reference;
}

void RectTransform::Sync(const Rect& parentRect) const {
    const Transform* t = GetTransform();
    if (!t || !hasWritten_) return;  // never placed yet: the anchored position is the truth
    const Vector3 local = t->LocalPosition();
    const Vector2 now(local.x, local.y);
    // Compares with the last written position, not a newly computed one, so a parent that changed
    // size is not mistaken for a move. If 10 was written, the Transform now says 35 and the
    // reference is 0, the anchored position becomes 35.
    if (now != written_) {
        // The canvas decides where a root rectangle goes, so nothing is adopted.
        if (IsRootCanvasRect()) return;
        anchoredPosition_ = now - AnchorReference(parentRect);
        written_ = now;
    }
}

void RectTransform::Apply() { ApplyWithin(IsRootCanvasRect() ? Rect() : ParentRect()); }

void RectTransform::ApplyWithin(const Rect& parentRect) {
    Transform* t = GetTransform();
    if (!t) return;
    if (IsRootCanvasRect()) {
        // A world-space canvas stays where its transform puts it (under an enemy, say).
        Canvas* canvas = FindUi<Canvas>(*GetGameObject(), UI_KIND_CANVAS);
        if (canvas->Mode != RenderMode::WorldSpace) canvas->ApplyRootPlacement();
        return;
    }
    // Must come before the new place is computed, or a position set on the Transform would be
    // overwritten by the old anchored one.
    Sync(parentRect);
    const Vector2 local = AnchorReference(parentRect) + anchoredPosition_;
    const Vector3 old = t->LocalPosition();
    // The depth belongs to the Transform and is kept. An unchanged place is not written again.
    if (old.x != local.x || old.y != local.y) t->SetLocalPosition(Vector3(local, old.z));
    written_ = local;
    hasWritten_ = true;
}

void RectTransform::ApplyChain() const {
    // Root first: each rectangle's place depends on its parent's.
    const GameObject* go = GetGameObject();
    if (!go) return;
    // Holds up to 64 rectangles, nearest first. Objects without a rectangle take no slot.
    RectTransform* chain[64];
    int count = 0;
    for (const GameObject* g = go; g && count < 64; g = g->Parent()) {
        if (RectTransform* rt = Of(g)) chain[count++] = rt;
    }
    Rect parent;
    for (int i = count - 1; i >= 0; --i) {
        // A gap in the chain (a parent without a rectangle) means a zero parent rectangle.
        const GameObject* p = chain[i]->GetGameObject()->Parent();
        // chain[i + 1] is the next rectangle up, and `parent` still holds its result. That result
        // is usable only if it sits on the direct parent; the topmost entry has none above it and
        // starts from zero.
        if (!p || (i + 1 < count ? chain[i + 1]->GetGameObject() != p : true)) parent = Rect();
        chain[i]->ApplyWithin(parent);
        parent = chain[i]->GetRectWithin(parent);
    }
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync(ParentRect());
    return anchoredPosition_;
}

// Edit syncs before it runs the change, so a Transform position not yet adopted cannot replace the
// new value afterwards. The other setters rely on the same order.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Edit([&] { anchoredPosition_ = v; });
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Edit([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Edit([&] { anchorMax_ = v; });
}

// One Edit for both anchors places the rectangle once and marks the layout at most once.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Edit([&] { anchorMin_ = min; anchorMax_ = max; });
}

// The anchored position is kept, so the rectangle shifts around it. At a width of 100 with both
// anchors at one point, going from pivot 0.5 to 0 moves the left edge 50 to the right.
void RectTransform::SetPivot(Vector2 v) {
    Edit([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Edit([&] { sizeDelta_ = v; });
}

// With an anchored position of 10, a size delta of 100 and a pivot of 0.5, the offsets are -40 and
// 60.
Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }

// Moves the lower left corner and leaves the upper right one in place. Going from -40 to -20 in
// the case above, the offset is 20, the size delta becomes 80 and the position 20, so OffsetMax
// stays at 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    Edit([&] {
        const Vector2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
        sizeDelta_ -= offset;
        anchoredPosition_ += offset * (Vector2(1.0f) - pivot_);
    });
}

// The mirror case: the position moves by the pivot's share of the growth, which keeps OffsetMin
// where it was.
void RectTransform::SetOffsetMax(Vector2 v) {
    Edit([&] {
        const Vector2 offset = v - (anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_));
        sizeDelta_ += offset;
        anchoredPosition_ += offset * pivot_;
    });
}

// The pivot is kept. Any pivot fills the parent here, because the reference point moves along with
// it.
void RectTransform::StretchToParent() {
    Edit([&] {
        anchorMin_ = Vector2(0.0f);
        anchorMax_ = Vector2(1.0f);
        sizeDelta_ = Vector2(0.0f);
        anchoredPosition_ = Vector2(0.0f);
    });
}

// Solves the size formula of GetRectWithin for the size delta. For a size of 300 in a parent 800
// wide with anchors at 0.25 and 0.75, the delta is 300 - 400 = -100. The other axis is untouched.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    const Vector2 parentSize = ParentRect().Size();
    Edit([&] { sizeDelta_[a] = size - parentSize[a] * (anchorMax_[a] - anchorMin_[a]); });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    // With y pointing up, Top is the far end of its axis, as Right is.
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Edit([&] {
        anchorMin_[axis] = anchor;
        anchorMax_[axis] = anchor;
        sizeDelta_[axis] = size;
        // Places the pivot so that the chosen edge lies `inset` inside the parent. For Right with
        // inset 10, size 100 and pivot 0.5 the position is -60, and the right edge lands at -10.
        // For Left it is 60, with the left edge at 10.
        anchoredPosition_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    });
}

void RectTransform::Changed() const { LayoutRebuilder::MarkLayoutForRebuild(GetGameObject()); }

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // The matrix below comes from Transforms, which hold current places only after the chain is
    // applied.
    ApplyChain();
    const Rect r = GetRect();
    const Transform* t = GetTransform();
    std::array<Vector3, 4> corners{Vector3(r.XMin(), r.YMin(), 0), Vector3(r.XMin(), r.YMax(), 0),
                                   Vector3(r.XMax(), r.YMax(), 0), Vector3(r.XMax(), r.YMin(), 0)};
    if (!t) return corners;
    const Matrix4x4 m = t->LocalToWorldMatrix();
    for (auto& c : corners) c = Vector3(m * Vector4(c, 1.0f));
    return corners;
}

// A rotated rectangle gets its bounding box: a square of 100 turned by 45 degrees is about 141
// wide here.
platform::Rect RectTransform::ScreenRect() const {
    const auto corners = GetWorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const auto& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// Solves screen = M * local + translation for a point on the rectangle's plane, with matrices
// indexed by column first. At scale 2 and translation (100, 50), the point (140, 90) gives d =
// (40, 40), det = 4 and local = (20, 20). When the determinant test fails, `local` is left as it
// was.
bool RectTransform::ScreenPointToLocal(const Matrix4x4& m, Vector2 screenPoint, Vector2& local) {
    // The rectangle's plane must map to a non-degenerate area on screen.
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    const Vector2 d = screenPoint - Vector2(m[3][0], m[3][1]);
    // Invert the 2x2 part (x and y columns) of the matrix.
    local.x = (m[1][1] * d.x - m[1][0] * d.y) / det;
    local.y = (-m[0][1] * d.x + m[0][0] * d.y) / det;
    return std::isfinite(local.x) && std::isfinite(local.y);
}

// Applied to a point from right to left: scale, then rotation, then position.
Matrix4x4 RectTransform::LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4x4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(Matrix4x4(1.0f), t.LocalScale());
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    const Transform* t = GetTransform();
    if (!t) return false;
    ApplyChain();
    return ScreenPointToLocal(t->LocalToWorldMatrix(), screenPoint, local);
}

// A rectangle flattened to no area on screen contains no point.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    if (!ScreenPointToLocal(screenPoint, local)) return false;
    return Contains(GetRect(), local);
}

GameObject* CreateUiObject(std::string name, GameObject* parent) {
    GameObject* go = parent ? parent->CreateChild(std::move(name)) : GameObject::Create(std::move(name));
    // Guards against a second RectTransform when the new object already has one.
    if (!FindUi<RectTransform>(*go, UI_KIND_RECT)) go->AddComponent<RectTransform>();
    return go;
}

// Values go through the setters, so setting one by name also places the rectangle.
void RectTransform::Reflect(Reflection<RectTransform>& r) {
    r.Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

}  // namespace quillon::platform
