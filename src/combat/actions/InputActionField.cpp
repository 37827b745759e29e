/*
 * Turns the inline content description into a new input action that the caller owns, adding
 * bindings in their listed order.
 */
#include "combat/actions/InputActionField.h"

namespace quillon {

std::unique_ptr<platform::InputAction> InputActionField::Build() const {
    auto action = std::make_unique<platform::InputAction>(
        Name, Button ? platform::InputActionType::Button : platform::InputActionType::Value);
    for (const std::string& path : Bindings) action->AddBinding(path);
    return action;
}

}  // namespace quillon
