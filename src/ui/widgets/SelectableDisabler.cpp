#include "ui/widgets/SelectableDisabler.h"

namespace quillon {

void SelectableDisabler::SetInteractable(bool interactable) {
    _interactable = interactable;
    for (const auto& selectable : _selectables) {
        if (platform::Selectable* control = selectable.Get()) control->SetInteractable(interactable);
    }
}

}  // namespace quillon
