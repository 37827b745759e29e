#pragma once

#include <vector>

#include "platform/math/MathTypes.h"

namespace quillon::platform {

class Engine;

// One pointer change in screen pixels (origin at the bottom left, y up).
struct PointerInputEvent {
    enum class Kind { Down, Move, Up, Scroll };
    Kind Type = Kind::Move;
    int PointerId = -1;  // -1 the mouse, 0 and up fingers
    Vector2 Position{0.0f, 0.0f};
    Vector2 ScrollDelta{0.0f, 0.0f};
};

// Where pointer input enters the UI: the desktop front end and tests queue pointer changes here;
// the current event system takes them in the input phase of the next frame, in order. A mouse
// (id -1) keeps hovering after release; a finger leaves when it lifts.
class PointerInput {
public:
    static constexpr int MOUSE = -1;

    explicit PointerInput(Engine& engine) { (void)engine; }

    void PointerDown(int pointerId, Vector2 position) { Queue({PointerInputEvent::Kind::Down, pointerId, position, {}}); }
    void PointerMove(int pointerId, Vector2 position) { Queue({PointerInputEvent::Kind::Move, pointerId, position, {}}); }
    void PointerUp(int pointerId, Vector2 position) { Queue({PointerInputEvent::Kind::Up, pointerId, position, {}}); }
    void Scroll(Vector2 position, Vector2 delta) { Queue({PointerInputEvent::Kind::Scroll, MOUSE, position, delta}); }
    void Queue(const PointerInputEvent& e) { pending_.push_back(e); }

    bool HasPending() const { return !pending_.empty(); }
    // Moves the queued changes into `out` (cleared first).
    void TakePending(std::vector<PointerInputEvent>& out) {
        out.clear();
        out.swap(pending_);
    }

    // The input of the current engine (made on first use).
    static PointerInput& Current();

private:
    std::vector<PointerInputEvent> pending_;
};

}  // namespace quillon::platform
