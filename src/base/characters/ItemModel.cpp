/*
 * Exposes an item definition to reflection and creates items from it, leaving the work to
 * ItemInstance.
 */
#include "base/characters/ItemModel.h"

#include "base/characters/ItemInstance.h"

namespace quillon {

// The caller owns the result.
std::unique_ptr<ItemInstance> ItemModel::Create(InventoryInstance* inventory) { return ItemInstance::Create(this, inventory); }

void ItemModel::Reflect(platform::Reflection<ItemModel>& r) {
    r.Field("Name", &ItemModel::Name)
     .Field("ViewPrefab", &ItemModel::ViewPrefab)
     .Field("Type", &ItemModel::Type);
}

}  // namespace quillon
