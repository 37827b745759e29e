/*
 * Computes rectangles from anchors, pivot and size, and keeps the anchored position and the
 * transform's local position in step. Apply writes the transform and remembers what it wrote; Sync
 * compares against that to notice moves made directly on the transform and turns them back into an
 * anchored position. Setters therefore run Sync, change their fields, then run Apply. The screen
 * queries first apply the whole chain of parents, so even these const methods can move transforms.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"

namespace quillon::platform {

RectTransform* RectTransform::Of(const GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }
RectTransform* RectTransform::Of(const Component* c) { return c ? Of(c->GetGameObject()) : nullptr; }

bool RectTransform::IsRootCanvasRect() const {
    const GameObject* go = GetGameObject();
    if (!go) return false;
    const Canvas* canvas = go->GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas();
}

// An object with no parent, or whose parent has no RectTransform, gets a default Rect as its
// reference.
Rect RectTransform::ParentRect() const {
    const GameObject* go = GetGameObject();
    if (!go || !go->Parent()) return Rect();
    const RectTransform* parent = Of(go->Parent());
    return parent ? parent->GetRect() : Rect();
}

Rect RectTransform::GetRect() const {
    Vector2 size;
    // A root canvas ignores its anchors, pivot and size delta: its rectangle is the canvas size
    // centred on the origin, matching ApplyRootPlacement, which puts the transform at the middle
    // of the screen.
    if (IsRootCanvasRect()) {
        size = GetGameObject()->GetComponent<Canvas>()->CanvasSize();
        return Rect(-size * 0.5f, size);
    }
    const Rect parent = ParentRect();
    // The anchors take a share of the parent and sizeDelta_ is added: a parent 800 wide with
    // anchors 0.25 and 0.75 and a delta of 100 gives 500. Moving the origin by -pivot * size puts
    // the pivot at local zero.
    size = parent.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_ * size, size);
}

// The point in the parent's space that the anchored position is measured from. The pivot picks a
// spot between the anchors: with anchors 0.25 and 0.75 and pivot 0.5 it lies at half the parent's
// size.
Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    const Vector2 reference = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.Position() + parent.Size() * reference;
}

void RectTransform::Sync() const {
    const Transform* t = GetTransform();
    if (!t || IsRootCanvasRect()) return;
    const Vector3 local = t->LocalPosition();
    const Vector2 now(local.x, local.y);
    if (!hasWritten_) {
        // Never placed yet: the anchored position is the truth.
        return;
    }
    // Only a difference from the last written position counts as an outside move. If just the
    // parent's size changed, the two are equal, so the anchored position stays and the next Apply
    // moves the transform instead.
    if (now != written_) {
        anchoredPosition_ = now - AnchorReference();
        written_ = now;
    }
}

void RectTransform::Apply() {
    Transform* t = GetTransform();
    if (!t) return;
    if (IsRootCanvasRect()) {
        GetGameObject()->GetComponent<Canvas>()->ApplyRootPlacement();
        return;
    }
    // Must come before the new position is computed, or a move made directly on the transform
    // would be overwritten. The local z is not part of the layout and is kept.
    Sync();
    const Vector2 local = AnchorReference() + anchoredPosition_;
    const Vector3 old = t->LocalPosition();
    if (old.x != local.x || old.y != local.y) t->SetLocalPosition(Vector3(local, old.z));
    written_ = local;
    hasWritten_ = true;
}

void RectTransform::ApplyChain() const {
    // Root first: each rectangle's place depends on its parent's.
    const GameObject* go = GetGameObject();
    if (!go) return;
    RectTransform* chain[64];
    int count = 0;
    for (const GameObject* g = go; g && count < 64; g = g->Parent()) {
        if (RectTransform* rt = Of(g)) chain[count++] = rt;
    }
    for (int i = count - 1; i >= 0; --i) chain[i]->Apply();
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Records the transform's current position as written, so that the Sync inside Apply finds no
    // difference. Without it, an earlier direct move would replace the value set here.
    Sync();
    anchoredPosition_ = v;
    Apply();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Has to run while the old anchors are in place, because a direct move is converted with
    // AnchorReference, which depends on them. The same holds for the pivot.
    Sync();
    anchorMin_ = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    anchorMax_ = v;
    Apply();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    pivot_ = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
    Apply();
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
    // AnchoredPosition has already synced, so the fields can be changed directly below. Size and
    // position change together so that the opposite corner stays put: with pivot 0.5, raising the
    // minimum by 10 shrinks the size by 10 and moves the position by 5, leaving OffsetMax as it
    // was.
    const Vector2 offset = v - (AnchoredPosition() - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2(1.0f) - pivot_);
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - (AnchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_));
    sizeDelta_ += offset;
    // Weighted by the pivot itself, the mirror of SetOffsetMin, so that OffsetMin stays put.
    anchoredPosition_ += offset * pivot_;
    Apply();
}

void RectTransform::StretchToParent() {
    Sync();
    anchorMin_ = Vector2(0.0f);
    anchorMax_ = Vector2(1.0f);
    sizeDelta_ = Vector2(0.0f);
    anchoredPosition_ = Vector2(0.0f);
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    Sync();
    const Vector2 parentSize = ParentRect().Size();
    // Solves GetRect's formula for the delta: size 500 in a parent of 800 with anchors 0.25 and
    // 0.75 gives 500 - 400 = 100.
    sizeDelta_[a] = size - parentSize[a] * (anchorMax_[a] - anchorMin_[a]);
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Sync();
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // The position is that of the pivot, so its distance to the chosen edge is added to the inset.
    // For the right edge with inset 10, size 100 and pivot 0.5 it is -10 - 50 = -60.
    anchoredPosition_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Apply();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    ApplyChain();
    const Rect r = GetRect();
    const Transform* t = GetTransform();
    // Clockwise from the lower left corner. Without a transform they are returned in local space.
    std::array<Vector3, 4> corners{Vector3(r.XMin(), r.YMin(), 0), Vector3(r.XMin(), r.YMax(), 0),
                                   Vector3(r.XMax(), r.YMax(), 0), Vector3(r.XMax(), r.YMin(), 0)};
    if (!t) return corners;
    const Matrix4x4 m = t->LocalToWorldMatrix();
    for (auto& c : corners) c = Vector3(m * Vector4(c, 1.0f));
    return corners;
}

// The bounding box of the four corners, so a rotated rectangle gives a box larger than itself.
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

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    const Transform* t = GetTransform();
    if (!t) return false;
    ApplyChain();
    const Matrix4x4 m = t->LocalToWorldMatrix();
    // The rectangle's plane must map to a non-degenerate area on screen.
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // Rejects a rectangle scaled to nothing or seen edge-on, where the division by the determinant
    // has no usable result. `local` is then left unchanged.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    const Vector2 origin(m[3][0], m[3][1]);
    const Vector2 d = screenPoint - origin;
    // Invert the 2x2 part (x and y columns) of the matrix.
    local.x = (m[1][1] * d.x - m[1][0] * d.y) / det;
    local.y = (-m[0][1] * d.x + m[0][0] * d.y) / det;
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    if (!ScreenPointToLocal(screenPoint, local)) return false;
    const Rect r = GetRect();
    // Edges count as inside on both sides so that neighbouring cells leave no gap.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

// With a null parent the object is made through GameObject::Create. The component is added only if
// the new object lacks one.
GameObject* CreateUiObject(std::string name, GameObject* parent) {
    GameObject* go = parent ? parent->CreateChild(std::move(name)) : GameObject::Create(std::move(name));
    if (!go->GetComponent<RectTransform>()) go->AddComponent<RectTransform>();
    return go;
}

}  // namespace quillon::platform
