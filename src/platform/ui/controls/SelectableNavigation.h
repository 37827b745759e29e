#pragma once

#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"

namespace quillon::platform {

class Selectable;

// Where keyboard and gamepad navigation can go. A selectable is reachable while it is active,
// enabled, interactable and navigable, and the pointer could press it: a hit test at the centre
// of its screen rectangle finds it first (so controls behind a dialog's backdrop, clipped away
// by a scroll view or on world-space canvases are skipped).
class SelectableNavigation {
public:
    SelectableNavigation() = delete;

    struct Reach {
        Selectable* Control = nullptr;
        Rect ScreenRect;
        int SortingOrder = 0;  // of the canvas the hit test found it on
    };

    // Every reachable selectable in reading order: rows from the top, each row left to right.
    static std::vector<Reach> Reachable();
    static bool IsReachable(const Selectable& control);
    // The first reachable one of the top-most canvas (by sorting order) in reading order.
    static Selectable* First();
    // The one after (or before) `from` in reading order, wrapping; the first when `from` is not
    // reachable.
    static Selectable* Next(const Selectable* from, bool backwards);
    // The nearest reachable one ahead of `from` in a screen direction (y up); null at the edge.
    static Selectable* InDirection(const Selectable& from, Vector2 direction);
};

}  // namespace quillon::platform
