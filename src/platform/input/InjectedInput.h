#pragma once

#include <bitset>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputTypes.h"
#include "platform/input/TouchState.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

// What was injected since the last sample.
struct InjectedInput {
    std::bitset<KEY_COUNT> Keys, KeyTaps;
    Vector2 MousePosition{0.0f}, MouseDelta{0.0f}, Scroll{0.0f};
    std::bitset<MOUSE_BUTTON_COUNT> MouseButtons, MouseTaps;
    bool GamepadConnected = false;
    Vector2 LeftStick{0.0f}, RightStick{0.0f};
    float LeftTrigger = 0.0f, RightTrigger = 0.0f;
    std::bitset<GAMEPAD_BUTTON_COUNT> Pad, PadTaps;
    bool TouchscreenPresent = false;

    struct TouchEvent {
        enum class Kind { Begin, Move, End, Cancel } What;
        int Id;
        Vector2 Position;
    };
    std::vector<TouchEvent> TouchEvents;
    struct Tracked {
        TouchState State;
        Vector2 PreviousPosition{0.0f};
        TouchPhase EndNext = TouchPhase::None;  // a touch that ended in the frame it began
    };
    std::vector<Tracked> Touches;
    int PrimaryId = -1;
    bool WarnedFull = false;

    // Typing for the focused input field, in order.
    struct TextEdit {
        enum class Kind { Type, Backspace, Enter } What;
        std::string Utf8;  // what was typed (Type)
    };
    std::vector<TextEdit> TextEdits;

    // What the UI was told of the pointers: whether it heard the left mouse button go down, and
    // the touches it heard begin (with their last positions).
    bool UiMouseDown = false;
    std::vector<std::pair<int, Vector2>> UiFingers;
};

}  // namespace quillon::platform
