/*
 * Collects input between frames into the InjectedInput of the current engine's InputSystem, which
 * the next sample reads. Levels such as held keys and sticks are overwritten, mouse motion and
 * scroll add up, and touches and typing are queued in order. Left mouse, wheel and finger input is
 * also passed to PointerInput at once, with UiMouseDown and UiFingers remembering which presses
 * the UI has been told about so that each gets its release. Without a running engine each call
 * logs an error and changes nothing.
 */
#include "platform/input/InputInjector.h"

#include <utility>

#include "platform/input/InjectedInput.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/ui/events/PointerInput.h"

namespace quillon::platform {

namespace {
// Each injector method goes through here, so a null result is the one sign that there is nowhere
// to put the input.
InjectedInput* PendingInput() {
    InputSystem* s = InputSystem::Current();
    if (!s) {
        Log::Error("Input injection needs a running engine");
        return nullptr;
    }
    return &s->Inject();
}

// The UI hears touches as fingers and the mouse as the mouse pointer, but not the mouse while a
// touch is down: a desktop that turns a mouse press into the first touch as well must not press a
// button twice.
void UiMouseMove(InjectedInput& p) {
    if (p.UiFingers.empty()) PointerInput::Current().PointerMove(PointerInput::MOUSE, p.MousePosition);
}
// UiMouseDown records that the UI got a press, not that the button is down. A press made while a
// finger is down is withheld, and its release is then withheld too. A release after a press that
// was sent always goes out, even if a finger has come down since.
void UiMouseButton(InjectedInput& p, MouseButton button, bool down) {
    if (button != MouseButton::Left) return;
    if (down && !p.UiMouseDown && p.UiFingers.empty()) {
        p.UiMouseDown = true;
        PointerInput::Current().PointerDown(PointerInput::MOUSE, p.MousePosition);
    } else if (!down && p.UiMouseDown) {
        p.UiMouseDown = false;
        PointerInput::Current().PointerUp(PointerInput::MOUSE, p.MousePosition);
    }
}
// The result points into UiFingers, so it must not be used after an entry is added or erased.
std::pair<int, Vector2>* UiFinger(InjectedInput& p, int touchId) {
    for (auto& f : p.UiFingers) {
        if (f.first == touchId) return &f;
    }
    return nullptr;
}
// The release is sent at the finger's last known position, as ending a touch brings none. It must
// come before the erase, which invalidates f. An id with no UI finger does nothing, so a second
// end is harmless to the UI.
void UiFingerUp(InjectedInput& p, int touchId) {
    if (auto* f = UiFinger(p, touchId)) {
        PointerInput::Current().PointerUp(touchId, f->second);
        std::erase_if(p.UiFingers, [touchId](const auto& x) { return x.first == touchId; });
    }
}
}  // namespace

void InputInjector::KeyDown(Key key) {
    if (auto* p = PendingInput(); p && key != Key::None && key != Key::Count) {
        // Keys holds the current level and KeyTaps remembers that a press happened. KeyUp clears
        // only the level, so down and up between two samples still leaves the tap for the next
        // one.
        p->Keys.set(static_cast<std::size_t>(key));
        p->KeyTaps.set(static_cast<std::size_t>(key));
    }
}
void InputInjector::KeyUp(Key key) {
    if (auto* p = PendingInput(); p && key != Key::None && key != Key::Count) p->Keys.reset(static_cast<std::size_t>(key));
}
void InputInjector::MoveMouse(Vector2 screenPosition) {
    if (auto* p = PendingInput()) {
        // The delta needs the old position, so it is added before the position is replaced. From
        // (10, 10), moves to (15, 12) and (20, 12) add (5, 2) and (5, 0), giving (10, 2) for the
        // frame.
        p->MouseDelta += screenPosition - p->MousePosition;
        p->MousePosition = screenPosition;
        UiMouseMove(*p);
    }
}
void InputInjector::MoveMouseBy(Vector2 delta) {
    if (auto* p = PendingInput()) {
        p->MouseDelta += delta;
        p->MousePosition += delta;
        UiMouseMove(*p);
    }
}
void InputInjector::MouseButtonDown(MouseButton button) {
    if (auto* p = PendingInput(); p && button != MouseButton::Count) {
        p->MouseButtons.set(static_cast<std::size_t>(button));
        p->MouseTaps.set(static_cast<std::size_t>(button));
        UiMouseButton(*p, button, true);
    }
}
void InputInjector::MouseButtonUp(MouseButton button) {
    if (auto* p = PendingInput(); p && button != MouseButton::Count) {
        p->MouseButtons.reset(static_cast<std::size_t>(button));
        UiMouseButton(*p, button, false);
    }
}
void InputInjector::Scroll(Vector2 notches) {
    if (auto* p = PendingInput()) {
        p->Scroll += notches;
        PointerInput::Current().Scroll(p->MousePosition, notches);
    }
}
void InputInjector::ConnectGamepad(bool connected) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = connected;
        if (!connected) {
            // Levels are cleared so that a pad connected again later doesn't start with old
            // buttons or sticks held.
            p->Pad.reset();
            p->LeftStick = p->RightStick = Vector2(0.0f);
            p->LeftTrigger = p->RightTrigger = 0.0f;
        }
    }
}
void InputInjector::SetLeftStick(Vector2 value) {
    if (auto* p = PendingInput()) {
        // Feeding a stick, trigger or button press connects the gamepad by itself, even with a
        // zero value; a button release does not.
        p->GamepadConnected = true;
        p->LeftStick = value;
    }
}
void InputInjector::SetRightStick(Vector2 value) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = true;
        p->RightStick = value;
    }
}
void InputInjector::SetLeftTrigger(float value) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = true;
        p->LeftTrigger = value;
    }
}
void InputInjector::SetRightTrigger(float value) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = true;
        p->RightTrigger = value;
    }
}
void InputInjector::GamepadButtonDown(GamepadButton button) {
    if (auto* p = PendingInput(); p && button != GamepadButton::Count) {
        p->GamepadConnected = true;
        p->Pad.set(static_cast<std::size_t>(button));
        p->PadTaps.set(static_cast<std::size_t>(button));
    }
}
void InputInjector::GamepadButtonUp(GamepadButton button) {
    if (auto* p = PendingInput(); p && button != GamepadButton::Count) p->Pad.reset(static_cast<std::size_t>(button));
}
void InputInjector::AddTouchscreen(bool present) {
    if (auto* p = PendingInput()) p->TouchscreenPresent = present;
}
void InputInjector::BeginTouch(int touchId, Vector2 screenPosition) {
    if (auto* p = PendingInput()) {
        p->TouchscreenPresent = true;
        p->TouchEvents.push_back({InjectedInput::TouchEvent::Kind::Begin, touchId, screenPosition});
        // The sampled touch queue gets each Begin, but the UI gets a press only for ids from 0 up
        // and only once per finger. A repeated Begin for a finger that is down leaves its UI
        // position as it was.
        if (touchId >= 0 && !UiFinger(*p, touchId)) {
            p->UiFingers.emplace_back(touchId, screenPosition);
            PointerInput::Current().PointerDown(touchId, screenPosition);
        }
    }
}
void InputInjector::MoveTouch(int touchId, Vector2 screenPosition) {
    if (auto* p = PendingInput()) {
        p->TouchEvents.push_back({InjectedInput::TouchEvent::Kind::Move, touchId, screenPosition});
        if (auto* f = UiFinger(*p, touchId)) {
            // Kept because the later release is sent from this stored position.
            f->second = screenPosition;
            PointerInput::Current().PointerMove(touchId, screenPosition);
        }
    }
}
void InputInjector::EndTouch(int touchId) {
    if (auto* p = PendingInput()) {
        // The zero position is only a filler: sampling ignores the position of End and Cancel
        // events, and the touch ends where it last was.
        p->TouchEvents.push_back({InjectedInput::TouchEvent::Kind::End, touchId, Vector2(0.0f)});
        UiFingerUp(*p, touchId);
    }
}
void InputInjector::CancelTouch(int touchId) {
    if (auto* p = PendingInput()) {
        p->TouchEvents.push_back({InjectedInput::TouchEvent::Kind::Cancel, touchId, Vector2(0.0f)});
        UiFingerUp(*p, touchId);
    }
}
void InputInjector::TypeText(std::string_view utf8) {
    if (auto* p = PendingInput(); p && !utf8.empty()) {
        p->TextEdits.push_back({InjectedInput::TextEdit::Kind::Type, std::string(utf8)});
    }
}
void InputInjector::TypeBackspace() {
    if (auto* p = PendingInput()) p->TextEdits.push_back({InjectedInput::TextEdit::Kind::Backspace, {}});
}
void InputInjector::TypeEnter() {
    if (auto* p = PendingInput()) p->TextEdits.push_back({InjectedInput::TextEdit::Kind::Enter, {}});
}
// Clears the held levels but not the taps, so a press made since the last sample is still seen for
// one frame. The gamepad stays connected, and queued text is kept.
void InputInjector::ReleaseAll() {
    if (auto* p = PendingInput()) {
        p->Keys.reset();
        p->MouseButtons.reset();
        p->Pad.reset();
        p->LeftStick = p->RightStick = Vector2(0.0f);
        p->LeftTrigger = p->RightTrigger = 0.0f;
        for (const auto& t : p->Touches) {
            // Sampled touches are cancelled through the queue rather than erased, so the next
            // sample can report them as Canceled.
            if (t.State.IsInProgress()) p->TouchEvents.push_back({InjectedInput::TouchEvent::Kind::Cancel, t.State.TouchId, Vector2(0.0f)});
        }
        // The UI gets its releases right away; both helpers send nothing for a pointer it was
        // never told was pressed.
        UiMouseButton(*p, MouseButton::Left, false);
        while (!p->UiFingers.empty()) UiFingerUp(*p, p->UiFingers.front().first);
    }
}

}  // namespace quillon::platform
