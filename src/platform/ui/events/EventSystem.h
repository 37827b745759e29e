#pragma once

#include <memory>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/PointerInput.h"

namespace quillon::platform {

template <class T>
class Reflection;

// The UI's input: it keeps the selected object, hit-tests the canvases under a pointer and sends
// pointer, drag and selection events to the handlers it finds. The first enabled event system
// of the world is the current one.
//
// Keyboard and gamepad navigation, each frame after the pointers:
// - gamepad: the d-pad (and the left stick past half way) moves the selection, South submits it
//   (clicks the button, flips the toggle), East raises cancel on it; a d-pad or South press with
//   nothing selected selects the first reachable control. Held, a move repeats after
//   RepeatDelay seconds, InputActionsPerSecond times a second.
// - keyboard: Tab (Shift+Tab back) selects the next reachable control in reading order (the
//   first when none). The arrows move and Enter or Space submit only while the selection came
//   from navigation (the game's own keys stay the game's after a click); Escape raises cancel
//   on the selected object. Nothing of this while the selection is a focused input field.
class EventSystem final : public Behaviour {
    QUILLON_COMPONENT(EventSystem)

public:
    static void Reflect(Reflection<EventSystem>& r);
    EventSystem() = default;
    EventSystem(const EventSystem& other)
        : Behaviour(other),
          PixelDragThreshold(other.PixelDragThreshold),
          RepeatDelay(other.RepeatDelay),
          InputActionsPerSecond(other.InputActionsPerSecond) {}

    // The current event system; null when there is none.
    static EventSystem* Current();

    int PixelDragThreshold = 10;

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    // Sends deselect to the old selection, then select to the new one. Selecting during a
    // selection change is refused with an error.
    void SetSelectedGameObject(GameObject* go);
    void SetSelectedGameObject(GameObject* go, BaseEventData& eventData);
    void ClearSelection() { SetSelectedGameObject(nullptr); }
    bool AlreadySelecting() const { return selecting_; }
    // Whether the current selection was made by keyboard or gamepad navigation.
    bool NavigationSelection() const { return navigationSelection_ && selected_.IsAlive(); }

    float RepeatDelay = 0.5f;
    float InputActionsPerSecond = 10.0f;
    // Navigation, as the keys and buttons above do it (true when something happened). Move and
    // SelectNext select the first reachable control when nothing is selected; Submit and Cancel
    // do nothing to a control the pointer could not press now (behind a dialog).
    bool Move(MoveDirection direction);
    bool Submit();
    bool Cancel();
    bool SelectNext(bool backwards = false);
    bool SelectFirst();
    // Reads the keyboard and the gamepad (the input phase calls this each frame).
    void ProcessNavigation();

    // Every UI element under the point, topmost first (by canvas sorting order, then drawing order).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    bool IsPointerOverGameObject(int pointerId = PointerInput::MOUSE) const;

    // Runs pointer changes now (the input phase calls this with the queued ones).
    void Process(const PointerInputEvent& e);
    void Process(const std::vector<PointerInputEvent>& events);
    // A whole press and release at a screen point, now, by a pointer of its own.
    void ClickAt(Vector2 screenPoint);
    // A pointer click sent straight to `target` (no hit test, no bubbling).
    void SendPointerClick(GameObject* target, Vector2 screenPoint);
    // The state of a pointer; null when it has not been seen.
    const PointerEventData* GetPointer(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr int SYNTHETIC_POINTER = -1000;
    PointerEventData& Pointer(int pointerId);
    void RemovePointer(int pointerId);
    void Spare(std::unique_ptr<PointerEventData> pointer);
    RaycastResult Hit(Vector2 position) const;
    void Refresh(PointerEventData& d, Vector2 position);
    void HandleEnterExit(PointerEventData& d, GameObject* newEnter);
    void Press(PointerEventData& d, GameObject* over);
    void Release(PointerEventData& d, GameObject* over);
    void Drag(PointerEventData& d);
    void SelectByNavigation(GameObject* go);
    bool SelectionUsable() const;
    MoveDirection HeldDirection(bool keyboardArmed) const;
    MoveDirection RepeatedMove(MoveDirection held);

    Ref<GameObject> selected_;
    bool selecting_ = false;
    bool navigationSelection_ = false;
    MoveDirection heldMove_ = MoveDirection::None;
    float nextRepeat_ = 0.0f;
    std::vector<std::unique_ptr<PointerEventData>> pointers_;
    std::vector<std::unique_ptr<PointerEventData>> retired_;  // ended while an event still used them
    std::vector<std::unique_ptr<PointerEventData>> spare_;    // ended ones kept for the next pointers
    int processing_ = 0;  // depth of Process calls (handlers may start events of their own)
    mutable std::vector<RaycastResult> scratch_;
};

}  // namespace quillon::platform
