#pragma once

#include "platform/content/ContentFields.h"
#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"

namespace quillon {

// The hands of a character view, where held items are placed.
class InventoryView : public platform::Behaviour {
    QUILLON_COMPONENT(InventoryView)

public:
    static void Reflect(platform::Reflection<InventoryView>& r);
    platform::Ref<platform::Transform> MainHandPositioner;
    platform::Ref<platform::Transform> OffHandPositioner;
};

}  // namespace quillon
