#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace quillon::platform {
class Button;
}

namespace quillon {

// What a dialog shows: its message and its buttons (entry 0 sets up Cancel, entry 1 Approve).
struct ModalParameters {
    struct ButtonParameters {
        std::string Text;
        std::function<void()> Action;
        std::optional<platform::Color> Color;

        // Writes the label text (the first label under the button; absent text empties it), adds
        // the action as a click listener when there is one, and tints the button's image when a
        // colour is given.
        void Unpack(platform::Button& button) const;
    };

    std::string Text;
    std::vector<ButtonParameters> Buttons;
};

}  // namespace quillon
