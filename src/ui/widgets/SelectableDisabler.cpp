/*
 * Applies one interactable flag to a whole list of controls, skipping references that are empty.
 */
#include "ui/widgets/SelectableDisabler.h"

namespace quillon {

void SelectableDisabler::Reflect(platform::Reflection<SelectableDisabler>& r) {
    // The flag is registered through its setter and not as a plain field, so a write through
    // reflection reaches the controls too.
    r.Field("_selectables", &SelectableDisabler::_selectables)
     .Property("_interactable", &SelectableDisabler::Interactable, &SelectableDisabler::SetInteractable)
     .Method("SetInteractable", &SelectableDisabler::SetInteractable);
}

void SelectableDisabler::SetInteractable(bool interactable) {
    _interactable = interactable;
    for (const auto& selectable : _selectables) {
        if (platform::Selectable* control = selectable.Get()) control->SetInteractable(interactable);
    }
}

}  // namespace quillon
