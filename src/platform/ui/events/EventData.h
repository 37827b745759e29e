#pragma once

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"

namespace quillon::platform {

class Canvas;
class EventSystem;
class Graphic;

// One UI element under a screen point.
struct RaycastResult {
    Ref<GameObject> Target;  // the graphic's object
    Ref<Graphic> HitGraphic;
    Ref<Canvas> HitCanvas;
    int SortingOrder = 0;
    int Depth = 0;  // drawing order: higher is drawn later (on top)
    Vector2 ScreenPosition{0.0f, 0.0f};

    GameObject* GetGameObject() const { return Target.Get(); }
    bool IsValid() const { return Target.IsAlive(); }
};

// What every UI event carries: the event system that sent it and whether a handler used it.
class BaseEventData {
public:
    BaseEventData() = default;
    explicit BaseEventData(EventSystem* system);
    virtual ~BaseEventData() = default;

    Ref<EventSystem> System;
    bool Used = false;
    void Use() { Used = true; }
    // The event system's selected object when the event was sent.
    GameObject* SelectedObject() const;
};

// A pointer (mouse or finger) and what it is over, pressing and dragging.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left, Right, Middle };
    static constexpr int MOUSE_POINTER_ID = -1;

    PointerEventData() = default;
    explicit PointerEventData(EventSystem* system);

    int PointerId = MOUSE_POINTER_ID;
    InputButton Button = InputButton::Left;
    Vector2 Position{0.0f, 0.0f};
    Vector2 Delta{0.0f, 0.0f};
    Vector2 PressPosition{0.0f, 0.0f};
    Vector2 ScrollDelta{0.0f, 0.0f};
    Ref<GameObject> PointerEnter;    // the object the pointer is over (the one that got enter)
    Ref<GameObject> PointerPress;    // the object that got the press (and will get the click)
    Ref<GameObject> RawPointerPress; // the object under the pointer at the press
    Ref<GameObject> PointerDrag;     // the object that gets the drag
    Ref<GameObject> PointerClick;    // the object that got the last click
    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;
    std::vector<Ref<GameObject>> Hovered;
    bool EligibleForClick = false;
    bool Dragging = false;
    bool UseDragThreshold = true;
    bool IsPressed = false;
    int ClickCount = 0;
    float ClickTime = 0.0f;

    bool IsPointerMoving() const { return Delta.x != 0.0f || Delta.y != 0.0f; }
};

enum class MoveDirection { None, Left, Up, Right, Down };

// A navigation move (arrow keys, d-pad, stick) of the selection.
class AxisEventData : public BaseEventData {
public:
    AxisEventData() = default;
    explicit AxisEventData(EventSystem* system, MoveDirection direction) : BaseEventData(system), MoveDir(direction) {}

    MoveDirection MoveDir = MoveDirection::None;
    // The direction as a unit vector in screen space (y up); zero for None.
    Vector2 MoveVector() const;
};

}  // namespace quillon::platform
