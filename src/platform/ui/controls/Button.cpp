/*
 * Left clicks and submits both end in Press, which alone raises OnClick, so its check that the
 * button is enabled and interactable covers events and direct calls from code alike.
 */
#include "platform/ui/controls/Button.h"
#include "platform/content/Reflection.h"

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

void Button::Reflect(Reflection<Button>& r) {
    r.Base<Selectable>().Field("OnClick", &Button::OnClick).Method("Press", &Button::Press);
}

}  // namespace quillon::platform
