#pragma once

#include "platform/math/MathTypes.h"
#include "platform/input/InputTypes.h"

namespace quillon::platform {

// One touch as the touch screen reports it in this frame.
struct TouchState {
    int TouchId = 0;  // unique per contact
    int Finger = -1;  // the slot (finger index) it occupies
    Vector2 Position{0.0f};
    Vector2 StartPosition{0.0f};
    Vector2 Delta{0.0f};  // movement since the previous frame
    TouchPhase Phase = TouchPhase::None;
    double StartTime = 0.0;
    bool IsInProgress() const {
        return Phase == TouchPhase::Began || Phase == TouchPhase::Moved || Phase == TouchPhase::Stationary;
    }
};

// Touches tracked at once (the finger slots).
inline constexpr int MAX_TOUCHES = 10;

}  // namespace quillon::platform
