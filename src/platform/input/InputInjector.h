#pragma once

#include <string_view>

#include "platform/input/InputTypes.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

// What tests and the desktop front end feed into the input layer. Everything here is sampled once
// per frame in the input phase: a key pressed and released between two frames still reads as
// pressed for one frame, and a touch that begins and ends between two frames begins in one frame
// and ends in the next. Acts on the current engine's input system.
//
// The UI hears the pointers from here too (queued in order for its next input phase): touches as
// fingers (ids 0 and up), and the mouse (moves, the left button, the wheel) as the mouse pointer
// while no touch is down, so a mouse press that also begins the first touch presses once.
class InputInjector {
public:
    InputInjector() = delete;
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static void SetKey(Key key, bool down) { down ? KeyDown(key) : KeyUp(key); }
    static void MoveMouse(Vector2 screenPosition);
    static void MoveMouseBy(Vector2 delta);
    static void MouseButtonDown(MouseButton button);
    static void MouseButtonUp(MouseButton button);
    static void Scroll(Vector2 notches);
    static void ConnectGamepad(bool connected = true);
    static void SetLeftStick(Vector2 value);
    static void SetRightStick(Vector2 value);
    static void SetLeftTrigger(float value);
    static void SetRightTrigger(float value);
    static void GamepadButtonDown(GamepadButton button);
    static void GamepadButtonUp(GamepadButton button);
    static void AddTouchscreen(bool present = true);
    static void BeginTouch(int touchId, Vector2 screenPosition);
    static void MoveTouch(int touchId, Vector2 screenPosition);
    static void EndTouch(int touchId);
    static void CancelTouch(int touchId);
    // Typing, for the input field that has the focus in the next input phase (the event system's
    // selected object; dropped when that is no focused input field): text (UTF-8; broken bytes are
    // dropped), erasing the last character, and Enter (submits a one-line field, starts a new line
    // in a multi-line one). The keys themselves are fed with KeyDown and KeyUp as ever.
    static void TypeText(std::string_view utf8);
    static void TypeBackspace();
    static void TypeEnter();
    // Releases everything (focus loss).
    static void ReleaseAll();
};

}  // namespace quillon::platform
