#pragma once

#include <memory>
#include <string>

#include "base/characters/ItemType.h"
#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"

namespace quillon {

class InventoryInstance;
class ItemInstance;

// An item definition: its name and the template of its view (an ItemView).
class ItemModel : public platform::Asset {
    QUILLON_ASSET(ItemModel)

public:
    static void Reflect(platform::Reflection<ItemModel>& r);
    std::string Name;
    platform::Template* ViewPrefab = nullptr;
    ItemType Type = ItemType::None;

    std::unique_ptr<ItemInstance> Create(InventoryInstance* inventory);
};

}  // namespace quillon
