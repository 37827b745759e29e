/*
 * Polls an input field and forwards its text to an authored event without comparing it to the last
 * one sent, so unchanged text is sent again each frame.
 */
#include "ui/widgets/UpdateInputValue.h"

#include <algorithm>
#include <cctype>

namespace quillon {

void UpdateInputValue::Reflect(platform::Reflection<UpdateInputValue>& r) {
    r.Field("_inputField", &UpdateInputValue::_inputField).Field("_inputValue", &UpdateInputValue::_inputValue);
}

void UpdateInputValue::Update() {
    platform::InputField* field = _inputField.Get();
    if (!field) return;
    const std::string& text = field->Text();
    // all_of is true for an empty range, so empty text counts as blank.
    const bool blank =
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (!blank) _inputValue.Invoke(text);
}

}  // namespace quillon
