#include "platform/ui/controls/Button.h"

namespace quillon::platform {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.Button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData& eventData) {
    (void)eventData;
    Press();
}

}  // namespace quillon::platform
