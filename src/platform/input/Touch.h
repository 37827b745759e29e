#pragma once

#include <vector>

#include "platform/input/InputSystem.h"

namespace quillon::platform {

// Switches on the tracking behind Touch::ActiveTouches and Touch::ActiveFingers.
class EnhancedTouchSupport {
public:
    EnhancedTouchSupport() = delete;
    static void Enable();
    static void Disable();
    static bool Enabled();
};

// A finger slot of the touch screen and the touch it is making now.
struct Finger {
    int Index = -1;
    bool IsActive() const;
    TouchState CurrentTouch() const;
    Vector2 ScreenPosition() const { return CurrentTouch().Position; }
    friend bool operator==(const Finger&, const Finger&) = default;
};

// Touches of this frame. Without EnhancedTouchSupport::Enable the lists are empty (an error is
// logged once per engine).
class Touch {
public:
    Touch() = delete;
    // Touches in progress, and those that ended this frame, oldest first.
    static const std::vector<TouchState>& ActiveTouches();
    // Fingers touching the screen now, by finger index.
    static const std::vector<Finger>& ActiveFingers();
};

}  // namespace quillon::platform
