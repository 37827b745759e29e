#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentFields.h"
#include "platform/input/InputAction.h"

namespace quillon {

// An input action written inline in content: its name, whether it is a button (else a value)
// and its binding paths ("<Keyboard>/space", "<Gamepad>/buttonSouth", ...).
struct InputActionField {
    std::string Name;
    bool Button = true;
    std::vector<std::string> Bindings;

    bool IsEmpty() const { return Bindings.empty(); }
    // A new action with these bindings (not enabled).
    std::unique_ptr<platform::InputAction> Build() const;
};
QUILLON_FIELDS_OF(InputActionField, Name, Button, Bindings)

}  // namespace quillon
