/*
 * Applies one button description to an existing button: label, click action and tint. The action
 * joins the listeners already there, so a caller that wants to replace them clears them first, as
 * Modal does.
 */
#include "ui/views/ModalParameters.h"

#include "platform/object/GameObject.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

void ModalParameters::ButtonParameters::Unpack(platform::Button& button) const {
    if (auto* label = button.GetGameObject()->GetComponentInChildren<platform::TextLabel>(true)) label->SetText(Text);
    if (Action) button.OnClick.AddListener(Action);
    if (Color) {
        if (auto* image = button.GetGameObject()->GetComponent<platform::Image>()) image->SetColor(*Color);
    }
}

}  // namespace quillon
