#pragma once

#include <string>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/ui/controls/InputField.h"

namespace quillon {

// Raises _inputValue each frame with the input field's text while it holds more than white space.
class UpdateInputValue : public platform::Behaviour {
    QUILLON_COMPONENT(UpdateInputValue)

public:
    static void Reflect(platform::Reflection<UpdateInputValue>& r);

    platform::Ref<platform::InputField> _inputField;
    platform::AuthoredEvent<std::string> _inputValue;

    void Update() override;
};

}  // namespace quillon
