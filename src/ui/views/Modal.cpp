/*
 * Wires a dialog's buttons so that a click first requests the dialog's destruction and then runs
 * the bound action. Awake gives the present buttons their close listener, and Initialize rebuilds
 * a button's listeners with the action last, so binding again replaces the earlier action.
 * Initialize has to come after Awake, whose reset would drop actions bound before it.
 */
#include "ui/views/Modal.h"

#include "platform/object/GameObject.h"

namespace quillon {

void Modal::Reflect(platform::Reflection<Modal>& r) {
    r.Field("Text", &Modal::Text).Field("Cancel", &Modal::Cancel).Field("Approve", &Modal::Approve).Field("Close", &Modal::Close);
}

void Modal::Awake() {
    for (platform::Button* button : {Close.Get(), Approve.Get(), Cancel.Get()}) {
        if (button) ResetToClose(*button);
    }
}

// Close is tried first; a button that is inactive or not interactable is passed over. The event is
// marked as used only when a button was pressed.
void Modal::OnCancel(platform::BaseEventData& eventData) {
    for (platform::Button* button : {Close.Get(), Cancel.Get()}) {
        if (button && button->IsActiveAndEnabled() && button->IsInteractable()) {
            button->Press();
            eventData.Use();
            return;
        }
    }
}

void Modal::ResetToClose(platform::Button& button) {
    button.OnClick.RemoveAllListeners();
    // The listener holds a Ref and not a raw pointer, and does nothing once that Ref yields null.
    platform::Ref<platform::GameObject> dialog(GetGameObject());
    button.OnClick.AddListener([dialog] {
        if (platform::GameObject* go = dialog.Get()) platform::Destroy(go);
    });
}

void Modal::Initialize(std::function<void()> approve, std::function<void()> cancel) {
    BindOptionButton(Cancel.Get(), cancel);
    BindOptionButton(Approve.Get(), approve);
}

void Modal::Initialize(const ModalParameters& parameters) {
    if (platform::TextLabel* label = Text.Get()) label->SetText(parameters.Text);
    // A button without an entry keeps the listeners it already has, and entries after the second
    // are ignored.
    if (!parameters.Buttons.empty()) BindOptionButton(Cancel.Get(), parameters.Buttons[0]);
    if (parameters.Buttons.size() > 1) BindOptionButton(Approve.Get(), parameters.Buttons[1]);
}

void Modal::BindOptionButton(platform::Button* button, const std::function<void()>& action) {
    if (!button) return;
    ResetToClose(*button);
    if (action) button->OnClick.AddListener(action);
}

void Modal::BindOptionButton(platform::Button* button, const ModalParameters::ButtonParameters& parameters) {
    if (!button) return;
    ResetToClose(*button);
    parameters.Unpack(*button);
}

}  // namespace quillon
