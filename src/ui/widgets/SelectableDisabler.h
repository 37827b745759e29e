#pragma once

#include <vector>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/Selectable.h"

namespace quillon {

// Switches a group of controls between interactable and not.
class SelectableDisabler : public platform::Behaviour {
    QUILLON_COMPONENT(SelectableDisabler)

public:
    static void Reflect(platform::Reflection<SelectableDisabler>& r);

    std::vector<platform::Ref<platform::Selectable>> _selectables;

    bool Interactable() const { return _interactable; }
    // Stores the flag and sets every present control to it.
    void SetInteractable(bool interactable);

private:
    bool _interactable = true;
};

}  // namespace quillon
