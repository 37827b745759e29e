#pragma once

#include <functional>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/graphics/TextLabel.h"
#include "ui/views/ModalParameters.h"

namespace quillon {

// A dialog with Cancel, Approve and Close buttons (each may be absent). Every button closes the
// dialog; a bound action runs after the close, in the same click, while the dialog still exists
// (it goes at the end of the frame). A cancel (B or Escape on a control inside the dialog) presses
// Close, else Cancel; a dialog with neither stays until it is answered.
class Modal : public platform::Behaviour, public platform::ICancelHandler {
    QUILLON_COMPONENT(Modal)

public:
    static void Reflect(platform::Reflection<Modal>& r);

    platform::Ref<platform::TextLabel> Text;
    platform::Ref<platform::Button> Cancel;
    platform::Ref<platform::Button> Approve;
    platform::Ref<platform::Button> Close;

    // Every present button gets the close listener only.
    void Awake() override;

    // Cancel runs `cancel`, Approve runs `approve`; either may be empty (the button only closes).
    void Initialize(std::function<void()> approve, std::function<void()> cancel);
    // The message, then Cancel from Buttons[0] and Approve from Buttons[1] when present.
    void Initialize(const ModalParameters& parameters);

    void OnCancel(platform::BaseEventData& eventData) override;

private:
    void BindOptionButton(platform::Button* button, const std::function<void()>& action);
    void BindOptionButton(platform::Button* button, const ModalParameters::ButtonParameters& parameters);
    // Removes the button's code listeners and adds the close listener.
    void ResetToClose(platform::Button& button);
};

}  // namespace quillon
