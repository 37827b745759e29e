#pragma once

#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/UiEvent.h"

namespace quillon::platform {

template <class T>
class Reflection;

class RectTransform;

// A viewport over larger content that the pointer drags (or the wheel scrolls). The normalised
// position is 0 at the content's left/bottom edge and 1 at its right/top edge. After a drag the
// content glides on (inertia) and, when elastic, springs back inside the viewport. Movement runs
// in unscaled time so it works while the game is paused.
class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
    QUILLON_COMPONENT(ScrollRect)

public:
    static void Reflect(Reflection<ScrollRect>& r);
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other) = default;

    Ref<RectTransform> Content;
    Ref<RectTransform> Viewport;  // its own rectangle when empty
    bool Horizontal = true;
    bool Vertical = true;
    MovementType Movement = MovementType::Elastic;
    float Elasticity = 0.1f;
    bool Inertia = true;
    float DecelerationRate = 0.135f;
    float ScrollSensitivity = 1.0f;

    UiEvent<Vector2> OnValueChanged;  // the normalised position
    UiEvent<PointerEventData&> OnDragStarted;
    UiEvent<PointerEventData&> OnDragging;
    UiEvent<PointerEventData&> OnDragEnded;

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(0.0f); }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    struct Bounds2 {
        Vector2 Min{0.0f};
        Vector2 Max{0.0f};
        Vector2 Size() const { return Max - Min; }
    };
    const RectTransform* ViewRect() const;
    bool GetBounds(Bounds2& view, Bounds2& content) const;
    // Screen pixels per content unit, per axis.
    Vector2 ContentScale() const;
    Vector2 CalculateOffset(Vector2 screenDelta) const;
    void SetNormalizedAxis(int axis, float value);
    void SetContentPosition(Vector2 anchored);
    void NotifyIfMoved();

    bool dragging_ = false;
    Vector2 velocity_{0.0f};
    Vector2 pointerStart_{0.0f};
    Vector2 contentStart_{0.0f};
    Vector2 prevPosition_{0.0f};
    bool hasPrev_ = false;
    Vector2 lastNotified_{-1.0f};
};

}  // namespace quillon::platform
