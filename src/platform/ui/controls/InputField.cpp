/*
 * Text is stored as UTF-8 but edited as whole code points: Set, for code, and TypeText, for the
 * keyboard, decode it, pass new characters through Filter and Validate, and encode the result
 * back. A result equal to text_ changes nothing and raises no event. The focused_ flag gates
 * TypeText, Backspace and Submit. A click or selection turns it on; Submit, deselection and
 * disabling all turn it off through DeactivateInputField.
 */
#include "platform/ui/controls/InputField.h"

#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/graphics/Utf8.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

namespace {

// Broken bytes are dropped.
std::u32string ToU32(std::string_view s) {
    std::u32string out;
    // The loop has no step of its own: Decode takes i by reference and has to move it on, past
    // broken bytes too.
    for (std::size_t i = 0; i < s.size();) {
        if (const auto code = utf8::Decode(s, i)) out.push_back(*code);
    }
    return out;
}

// Picks one to four bytes by the size of the code point. For example 0xE9 takes the two-byte
// branch: 0xC0 | 3 gives 0xC3, and 0x80 | 0x29 gives 0xA9.
std::string ToUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLower(char32_t c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }
// Letters beyond ASCII count as letters without case.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0xFFFE); }

}  // namespace

// Judges one character against the text before it, so it suits appending only, not insertion in
// the middle. The result may differ from ch, because Name changes case. Accepted text can still be
// unfinished, such as a lone "-", so a reader of a number field must not assume that it parses.
char32_t InputField::Validate(ContentType type, std::u32string_view text, char32_t ch) {
    if (ch == 0 || ch == 0xFFFD) return 0;
    const std::size_t pos = text.size();
    const char32_t last = pos > 0 ? text[pos - 1] : 0;
    switch (type) {
        case ContentType::Standard:
            return (ch < 0x20 && ch != '\n' && ch != '\t') ? 0 : ch;
        case ContentType::IntegerNumber:
            if (IsDigit(ch)) return ch;
            if (ch == '-' && pos == 0) return ch;
            return 0;
        case ContentType::DecimalNumber:
            if (IsDigit(ch)) return ch;
            if (ch == '-' && pos == 0) return ch;
            // One separator in all, of either kind: after "1.5" both '.' and ',' are refused.
            if ((ch == '.' || ch == ',') && text.find(U'.') == std::u32string_view::npos &&
                text.find(U',') == std::u32string_view::npos)
                return ch;
            return 0;
        case ContentType::Alphanumeric:
            return (IsDigit(ch) || IsAsciiLetter(ch)) ? ch : 0;
        case ContentType::Name:
            // Case is decided from the previous character alone, so "aNNA lEE" becomes "Anna Lee"
            // one character at a time.
            if (IsLetter(ch)) {
                // Each word starts upper case, the rest of it is lower case.
                if (IsLower(ch) && (pos == 0 || last == ' ')) return ch - 'a' + 'A';
                if (IsUpper(ch) && pos > 0 && last != ' ') return ch - 'A' + 'a';
                return ch;
            }
            if (ch == '\'') {
                // One apostrophe in the whole text, and only straight after a letter.
                if (pos > 0 && last != ' ' && last != '\'' && text.find(U'\'') == std::u32string_view::npos) return ch;
                return 0;
            }
            if (ch == ' ') {
                if (pos > 0 && last != ' ' && last != '\'') return ch;
                return 0;
            }
            return 0;
    }
    return 0;
}

// Takes base as already valid and checks only the added characters, each against the text grown so
// far. Refused characters do not use up the limit: with a limit of 3 and IntegerNumber, "1a234"
// gives "123".
std::u32string InputField::Filter(std::u32string base, std::u32string_view added) const {
    for (char32_t ch : added) {
        if (characterLimit_ > 0 && base.size() >= static_cast<std::size_t>(characterLimit_)) break;
        if (Lines == LineType::SingleLine && (ch == '\n' || ch == '\r' || ch == '\t')) continue;
        if (ch == '\r') continue;
        const char32_t accepted = Validate(contentType_, base, ch);
        if (accepted != 0) base.push_back(accepted);
    }
    return base;
}

void InputField::Set(std::string_view text, bool notify) {
    // Filtering starts from an empty base, so the whole text is checked again. The result is built
    // before text_ is assigned, which lets the setters below pass text_ itself as the argument.
    std::string next = ToUtf8(Filter(std::u32string(), ToU32(text)));
    if (next == text_) return;
    text_ = std::move(next);
    UpdateLabel();
    if (notify) OnValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Runs the present text through the new limit; OnValueChanged is raised only if that shortened
    // it.
    Set(text_, true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Set(text_, true);
}

void InputField::UpdateLabel() {
    if (TextLabel* label = TextComponent.Get()) label->SetText(text_);
    // The placeholder shows only while there is no text.
    if (Graphic* placeholder = Placeholder.Get()) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deselects or disables the field comes back here
    // and returns at once: one OnEndEdit for each time the focus is held.
    focused_ = false;
    OnEndEdit.Invoke(text_);
}

void InputField::TypeText(std::string_view utf8) {
    if (!focused_ || !IsInteractable()) return;
    std::string next = ToUtf8(Filter(ToU32(text_), ToU32(utf8)));
    if (next == text_) return;
    text_ = std::move(next);
    UpdateLabel();
    OnValueChanged.Invoke(text_);
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text_.empty()) return;
    std::u32string chars = ToU32(text_);
    // Removes one code point, not one byte; a letter followed by a separate combining accent takes
    // two calls. The shorter text is not filtered again.
    if (!chars.empty()) chars.pop_back();
    text_ = ToUtf8(chars);
    UpdateLabel();
    OnValueChanged.Invoke(text_);
}

void InputField::Submit() {
    if (!focused_) return;
    // OnSubmit comes first, while the field still has the focus. If a listener already ended it,
    // the next call does nothing.
    OnSubmit.Invoke(text_);
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.Button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Needed even when the text never changed: Set returns early on equal text, so a field that
    // starts empty would otherwise not get its placeholder switched on.
    UpdateLabel();
}

void InputField::OnDisable() {
    // A disabled field cannot go on taking text, so the edit is closed here and OnEndEdit still
    // reaches its listeners.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    // The copied references are those of the source; without remapping, typing in the clone could
    // write to the source's label.
    TextComponent = map.Remap(TextComponent.Get());
    Placeholder = map.Remap(Placeholder.Get());
}

QUILLON_ENUM_NAMES(InputField::ContentType, Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name)
QUILLON_ENUM_NAMES(InputField::LineType, SingleLine, MultiLineNewline)

void InputField::Reflect(Reflection<InputField>& r) {
    // Limit, content type and text go through their setters, so values written by name are
    // filtered too. Text uses the silent setter and raises no OnValueChanged.
    r.Base<Selectable>()
        .Field("TextComponent", &InputField::TextComponent)
        .Field("Placeholder", &InputField::Placeholder)
        .Field("Lines", &InputField::Lines)
        .Property("CharacterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit)
        .Property("ContentType", &InputField::Content, &InputField::SetContentType)
        .Property("Text", &InputField::Text, &InputField::SetTextWithoutNotify)
        .Field("OnValueChanged", &InputField::OnValueChanged)
        .Field("OnEndEdit", &InputField::OnEndEdit)
        .Field("OnSubmit", &InputField::OnSubmit)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace quillon::platform
