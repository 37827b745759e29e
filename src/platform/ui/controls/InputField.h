#pragma once

#include <string>
#include <string_view>

#include "platform/ui/controls/Selectable.h"

namespace quillon::platform {

template <class T>
class Reflection;

class TextLabel;

// A one-line (or multi-line) text entry. Text set by code or typed is filtered by the content
// type and cut to CharacterLimit characters (0 for no limit). While selected it has the focus and
// takes typed text; Submit (the Enter key) raises OnSubmit, and losing the focus raises OnEndEdit.
class InputField final : public Selectable, public IPointerClickHandler {
    QUILLON_COMPONENT(InputField)

public:
    static void Reflect(Reflection<InputField>& r);
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name };
    enum class LineType { SingleLine, MultiLineNewline };

    InputField() = default;
    InputField(const InputField& other) = default;

    Ref<TextLabel> TextComponent;
    Ref<Graphic> Placeholder;
    LineType Lines = LineType::SingleLine;

    UiEvent<const std::string&> OnValueChanged;
    UiEvent<const std::string&> OnEndEdit;
    UiEvent<const std::string&> OnSubmit;

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

    int CharacterLimit() const { return characterLimit_; }
    // Also cuts the current text.
    void SetCharacterLimit(int limit);
    ContentType Content() const { return contentType_; }
    // Also filters the current text.
    void SetContentType(ContentType type);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Typing while focused (and interactable): appended at the end, filtered and limited.
    void TypeText(std::string_view utf8);
    // Removes the last character while focused.
    void Backspace();
    // The Enter key while focused: OnSubmit, then the focus ends (OnEndEdit).
    void Submit();

    // The character that may be appended to `text` (0 when refused).
    static char32_t Validate(ContentType type, std::u32string_view text, char32_t ch);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnDisable() override;
    void OnEnable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Set(std::string_view text, bool notify);
    // Filtered and limited text appended to `base`.
    std::u32string Filter(std::u32string base, std::u32string_view added) const;
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    bool focused_ = false;
};

}  // namespace quillon::platform
