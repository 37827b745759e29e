#include "platform/input/InputInjector.h"

#include "platform/input/InjectedInput.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"

namespace quillon::platform {

namespace {
InjectedInput* PendingInput() {
    InputSystem* s = InputSystem::Current();
    if (!s) {
        Log::Error("Input injection needs a running engine");
        return nullptr;
    }
    return &s->Inject();
}
}  // namespace

void InputInjector::KeyDown(Key key) {
    if (auto* p = PendingInput(); p && key != Key::None && key != Key::Count) {
        p->Keys.set(static_cast<std::size_t>(key));
        p->KeyTaps.set(static_cast<std::size_t>(key));
    }
}
void InputInjector::KeyUp(Key key) {
    if (auto* p = PendingInput(); p && key != Key::None && key != Key::Count) p->Keys.reset(static_cast<std::size_t>(key));
}
void InputInjector::MoveMouse(Vector2 screenPosition) {
    if (auto* p = PendingInput()) {
        p->MouseDelta += screenPosition - p->MousePosition;
        p->MousePosition = screenPosition;
    }
}
void InputInjector::MoveMouseBy(Vector2 delta) {
    if (auto* p = PendingInput()) {
        p->MouseDelta += delta;
        p->MousePosition += delta;
    }
}
void InputInjector::MouseButtonDown(MouseButton button) {
    if (auto* p = PendingInput(); p && button != MouseButton::Count) {
        p->MouseButtons.set(static_cast<std::size_t>(button));
        p->MouseTaps.set(static_cast<std::size_t>(button));
    }
}
void InputInjector::MouseButtonUp(MouseButton button) {
    if (auto* p = PendingInput(); p && button != MouseButton::Count) p->MouseButtons.reset(static_cast<std::size_t>(button));
}
void InputInjector::Scroll(Vector2 notches) {
    if (auto* p = PendingInput()) p->Scroll += notches;
}
void InputInjector::ConnectGamepad(bool connected) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = connected;
        if (!connected) {
            p->Pad.reset();
            p->LeftStick = p->RightStick = Vector2(0.0f);
            p->LeftTrigger = p->RightTrigger = 0.0f;
        }
    }
}
void InputInjector::SetLeftStick(Vector2 value) {
    if (auto* p = PendingInput()) {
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
    }
}
void InputInjector::MoveTouch(int touchId, Vector2 screenPosition) {
    if (auto* p = PendingInput()) p->TouchEvents.push_back({InjectedInput::TouchEvent::Kind::Move, touchId, screenPosition});
}
void InputInjector::EndTouch(int touchId) {
    if (auto* p = PendingInput()) p->TouchEvents.push_back({InjectedInput::TouchEvent::Kind::End, touchId, Vector2(0.0f)});
}
void InputInjector::CancelTouch(int touchId) {
    if (auto* p = PendingInput()) p->TouchEvents.push_back({InjectedInput::TouchEvent::Kind::Cancel, touchId, Vector2(0.0f)});
}
void InputInjector::ReleaseAll() {
    if (auto* p = PendingInput()) {
        p->Keys.reset();
        p->MouseButtons.reset();
        p->Pad.reset();
        p->LeftStick = p->RightStick = Vector2(0.0f);
        p->LeftTrigger = p->RightTrigger = 0.0f;
        for (const auto& t : p->Touches) {
            if (t.State.IsInProgress()) p->TouchEvents.push_back({InjectedInput::TouchEvent::Kind::Cancel, t.State.TouchId, Vector2(0.0f)});
        }
    }
}

}  // namespace quillon::platform
