#pragma once

#include "platform/content/ContentFields.h"
#include "platform/content/Reflection.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Behaviour.h"

namespace quillon {

class ItemInstance;
class ItemModel;

// An item in the scene, held at an offset from a hand.
class ItemView : public platform::Behaviour {
    QUILLON_COMPONENT(ItemView)

public:
    static void Reflect(platform::Reflection<ItemView>& r);
    platform::Vector3 PositionOffset{0.0f, 0.0f, 0.0f};
    // Degrees about the view's own axes.
    platform::Vector3 RotationOffset{0.0f, 0.0f, 0.0f};
    ItemInstance* Instance = nullptr;

    // The model's template instantiated and bound to the item; none (logged) without a template.
    static ItemView* Create(ItemModel& model, ItemInstance& instance);
    // Under `parent` at scale 1, then at PositionOffset, turned by RotationOffset.
    void PositionItem(platform::Transform* parent);
};

}  // namespace quillon
