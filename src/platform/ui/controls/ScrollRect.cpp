/*
 * Moves Content behind a view by changing its anchored position, driven by drags, the wheel, code
 * and, in LateUpdate, inertia and the pull back to the edges. Limits are worked out in screen
 * space: GetBounds measures both rectangles, CalculateOffset gives the correction that brings the
 * content back to an edge, and ContentScale turns pixels into the content's own units. Input and
 * motion write through SetContentPosition, which keeps a locked axis still. Drags leave their
 * OnValueChanged to LateUpdate, which also measures the velocity that carries on after release.
 */
#include "platform/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/loop/Time.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void ScrollRect::OnCloned(const CloneMap& map) {
    // Points the clone at its own content and view, where copied references could still move those
    // of the source.
    Content = map.Remap(Content.Get());
    Viewport = map.Remap(Viewport.Get());
}

const RectTransform* ScrollRect::ViewRect() const {
    if (const RectTransform* v = Viewport.Get()) return v;
    // Without a Viewport, the object's own rectangle is the view.
    return RectTransform::Of(this);
}

// Fills both bounds in screen space; on false they are not filled in and must not be used.
bool ScrollRect::GetBounds(Bounds2& view, Bounds2& content) const {
    const RectTransform* viewRect = ViewRect();
    const RectTransform* contentRect = Content.Get();
    if (!viewRect || !contentRect) return false;
    const Rect v = viewRect->ScreenRect();
    const Rect c = contentRect->ScreenRect();
    view = {v.Min(), v.Max()};
    content = {c.Min(), c.Max()};
    // Content smaller than the view counts as view-sized around its pivot.
    const Vector2 pivot = contentRect->Pivot();
    for (int a = 0; a < 2; ++a) {
        const float excess = view.Size()[a] - content.Size()[a];
        // Padding keeps the content at least as large as the view on each axis, so the edge tests
        // never have to deal with a gap on both sides. With a view of 100, content of 60 and a
        // pivot of 0.5, each side gains 20; with a pivot of 0, all 40 go to the max side.
        if (excess > 0.0f) {
            content.Min[a] -= excess * pivot[a];
            content.Max[a] += excess * (1.0f - pivot[a]);
        }
    }
    return true;
}

Vector2 ScrollRect::ContentScale() const {
    const RectTransform* contentRect = Content.Get();
    if (!contentRect) return Vector2(1.0f);
    // The parent's scale is the one that counts, since an anchored position is measured in the
    // parent's units. At a scale of 2, 30 pixels are 15 units. Values near zero become 1 because
    // callers divide by the result.
    const GameObject* parent = contentRect->GetGameObject()->Parent();
    Vector3 s = parent ? parent->GetTransform()->LossyScale() : Vector3(1.0f);
    auto safe = [](float v) { return std::fabs(v) > 1e-6f ? v : 1.0f; };
    return Vector2(safe(s.x), safe(s.y));
}

Vector2 ScrollRect::NormalizedPosition() const {
    Bounds2 view, content;
    if (!GetBounds(view, content)) return Vector2(0.0f);
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        const float hidden = content.Size()[a] - view.Size()[a];
        // With nothing hidden, the division below would be by about zero, so the result is just
        // one end or the other.
        if (hidden <= 0.001f) {
            out[a] = view.Min[a] > content.Min[a] + 0.001f ? 1.0f : 0.0f;
        } else {
            // Share of the hidden length that lies before the view's min edge: with a view from 0
            // to 100 and content from -50 to 250, 50 / 200 = 0.25.
            out[a] = (view.Min[a] - content.Min[a]) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedAxis(0, v.x);
    SetNormalizedAxis(1, v.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    RectTransform* contentRect = Content.Get();
    Bounds2 view, content;
    if (!contentRect || !GetBounds(view, content)) return;
    const float hidden = content.Size()[axis] - view.Size()[axis];
    // The inverse of NormalizedPosition: with a view from 0 to 100 and content 300 long, 0.5 puts
    // the content's min edge at -100. Values outside 0..1 are not clamped and place it past an
    // edge.
    const float targetMin = view.Min[axis] - value * hidden;
    const float screenDelta = targetMin - content.Min[axis];
    Vector2 anchored = contentRect->AnchoredPosition();
    const float next = anchored[axis] + screenDelta / ContentScale()[axis];
    if (std::fabs(next - anchored[axis]) > 0.0001f) {
        anchored[axis] = next;
        SetContentPosition(anchored);
    }
    // Otherwise leftover inertia would carry the content away from the requested place.
    velocity_[axis] = 0.0f;
    NotifyIfMoved();
}

// Returns, in pixels, the correction needed if the content first moved by screenDelta; zero means
// that it still covers the view. Locked axes give zero, since no correction could be applied to
// them.
Vector2 ScrollRect::CalculateOffset(Vector2 screenDelta) const {
    Vector2 offset(0.0f);
    if (Movement == MovementType::Unrestricted) return offset;
    Bounds2 view, content;
    if (!GetBounds(view, content)) return offset;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !Horizontal) || (a == 1 && !Vertical)) continue;
        const float min = content.Min[a] + screenDelta[a];
        const float max = content.Max[a] + screenDelta[a];
        // A gap on the min side: content starting at 20 in a view starting at 0 gives -20. The
        // small margin keeps rounding errors from counting as a gap.
        if (min > view.Min[a] + 0.001f) {
            offset[a] = view.Min[a] - min;
        } else if (max < view.Max[a] - 0.001f) {
            offset[a] = view.Max[a] - max;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    RectTransform* contentRect = Content.Get();
    if (!contentRect) return;
    Vector2 current = contentRect->AnchoredPosition();
    // A locked axis keeps its present value whatever the caller worked out.
    if (!Horizontal) anchored.x = current.x;
    if (!Vertical) anchored.y = current.y;
    if (anchored != current) contentRect->SetAnchoredPosition(anchored);
}

void ScrollRect::NotifyIfMoved() {
    const Vector2 n = NormalizedPosition();
    if (std::fabs(n.x - lastNotified_.x) > 1e-5f || std::fabs(n.y - lastNotified_.y) > 1e-5f) {
        // Stored before the event, so a listener that sets the position again compares against the
        // new value and does not repeat this event.
        lastNotified_ = n;
        OnValueChanged.Invoke(n);
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.Button != PointerEventData::InputButton::Left) return;
    // A press stops content that is still gliding, even if no drag follows.
    velocity_ = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.Button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !Content) return;
    // From the press, so the content keeps up with the finger across the drag threshold.
    pointerStart_ = eventData.PressPosition;
    // Drag positions are measured from this start rather than added up event by event, so
    // corrections at the edges do not build up.
    contentStart_ = Content->AnchoredPosition();
    dragging_ = true;
    OnDragStarted.Invoke(eventData);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.Button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !Content) return;
    const Vector2 scale = ContentScale();
    const Vector2 screenDelta = eventData.Position - pointerStart_;
    Vector2 position = contentStart_ + screenDelta / scale;
    // Where that puts the content, relative to now, in screen pixels.
    const Vector2 move = (position - Content->AnchoredPosition()) * scale;
    const Vector2 offset = CalculateOffset(move);
    if (Movement == MovementType::Clamped) {
        // Takes back the whole overshoot, so the content stops exactly at the edge.
        position += offset / scale;
    } else if (Movement == MovementType::Elastic) {
        // Past the edge the content follows the pointer less and less.
        Bounds2 view, content;
        if (GetBounds(view, content)) {
            for (int a = 0; a < 2; ++a) {
                if (offset[a] == 0.0f) continue;
                const float viewSize = view.Size()[a];
                const float over = -offset[a];
                // Resistance grows with distance and the overshoot stays below one view length.
                // For a view of 100 and a pull of 20, 20 * 0.55 / 100 + 1 = 1.11, and (1 - 1 /
                // 1.11) * 100 is about 9.9 pixels.
                const float damped = viewSize > 0.0f ? (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
                                                           (over < 0.0f ? -1.0f : 1.0f)
                                                     : 0.0f;
                // The offset returns the content to the edge, then the damped part lets it past
                // again: -20 + 9.9 leaves about 9.9 of the 20 pixels.
                position[a] += (offset[a] + damped) / scale[a];
            }
        }
    }
    SetContentPosition(position);
    OnDragging.Invoke(eventData);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.Button != PointerEventData::InputButton::Left) return;
    if (!dragging_) return;
    // From here LateUpdate may apply inertia and the edge pull, both held back during a drag.
    dragging_ = false;
    OnDragEnded.Invoke(eventData);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !Content) return;
    Vector2 delta = eventData.ScrollDelta;
    delta.y *= -1.0f;
    if (Vertical && !Horizontal) {
        // With one free axis the stronger wheel direction drives it, so a sideways wheel can also
        // scroll a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (Horizontal && !Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = Content->AnchoredPosition() - delta * ScrollSensitivity;
    // Only Clamped is limited here; in Elastic mode the wheel may push past an edge and LateUpdate
    // brings the content back.
    if (Movement == MovementType::Clamped) {
        const Vector2 move = (position - Content->AnchoredPosition()) * ContentScale();
        position += CalculateOffset(move) / ContentScale();
    }
    SetContentPosition(position);
    NotifyIfMoved();
}

// Sets the starting point for comparison, so the initial position alone raises no event.
void ScrollRect::Start() { lastNotified_ = NormalizedPosition(); }

void ScrollRect::LateUpdate() {
    RectTransform* contentRect = Content.Get();
    if (!contentRect) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 scale = ContentScale();
    Vector2 position = contentRect->AnchoredPosition();
    // Works in unscaled time, so motion goes on while the game is paused. A step of zero is
    // skipped, since no time has passed to move in.
    if (!dragging_ && dt > 0.0f) {
        const Vector2 offset = CalculateOffset(Vector2(0.0f)) / scale;
        if (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f)) {
            for (int a = 0; a < 2; ++a) {
                // Chosen for each axis separately: one can spring back to its edge while the other
                // still glides.
                if (Movement == MovementType::Elastic && offset[a] != 0.0f) {
                    float speed = velocity_[a];
                    // Keeps the smoothing time above zero even when Elasticity is 0.
                    const float smooth = std::max(Elasticity, 0.0001f);
                    position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, smooth,
                                                    Mathf::POSITIVE_INFINITY, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    velocity_[a] = speed;
                } else if (Inertia) {
                    // Raising the rate to dt makes the slowdown independent of the frame rate: a
                    // rate of 0.1 leaves a tenth of the velocity after one second, whatever the
                    // number of frames. Below 1 unit per second it is cut to zero, so the motion
                    // really ends.
                    velocity_[a] *= std::pow(DecelerationRate, dt);
                    if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                    position[a] += velocity_[a] * dt;
                } else {
                    velocity_[a] = 0.0f;
                }
            }
            if (Movement == MovementType::Clamped) {
                // Checks the new position before it is applied, so a fast glide does not show a
                // gap for a frame.
                position += CalculateOffset((position - contentRect->AnchoredPosition()) * scale) / scale;
            }
            SetContentPosition(position);
        }
    }
    if (dragging_ && Inertia && dt > 0.0f && hasPrev_) {
        const Vector2 v = (contentRect->AnchoredPosition() - prevPosition_) / dt;
        // Blends towards the latest drag speed to smooth out jitter: a step of 0.02 s takes in 20
        // percent of the difference, and 0.1 s or more takes the new speed outright.
        velocity_ = velocity_ + (v - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    // Taken after all of this frame's movement, so the next difference covers exactly one frame.
    prevPosition_ = contentRect->AnchoredPosition();
    hasPrev_ = true;
    NotifyIfMoved();
}

void ScrollRect::OnDisable() {
    // A hidden view gets no end of the drag: drop it, so the edges pull the content back once shown.
    dragging_ = false;
    velocity_ = Vector2(0.0f);
    // The first frame after showing again must not compare with a position from before hiding,
    // which could give a false speed.
    hasPrev_ = false;
}

QUILLON_ENUM_NAMES(ScrollRect::MovementType, Unrestricted, Elastic, Clamped)

void ScrollRect::Reflect(Reflection<ScrollRect>& r) {
    // Of the events only OnValueChanged is registered; the three drag events are reached from
    // code.
    r.Field("Content", &ScrollRect::Content)
        .Field("Viewport", &ScrollRect::Viewport)
        .Field("Horizontal", &ScrollRect::Horizontal)
        .Field("Vertical", &ScrollRect::Vertical)
        .Field("Movement", &ScrollRect::Movement)
        .Field("Elasticity", &ScrollRect::Elasticity)
        .Field("Inertia", &ScrollRect::Inertia)
        .Field("DecelerationRate", &ScrollRect::DecelerationRate)
        .Field("ScrollSensitivity", &ScrollRect::ScrollSensitivity)
        .Field("OnValueChanged", &ScrollRect::OnValueChanged)
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace quillon::platform
