/*
 * Ties an item's model to its scene view; copying is off because the view points back to one
 * particular instance.
 */
#pragma once

#include <memory>

#include "platform/object/Ref.h"

namespace quillon {

class InventoryInstance;
class ItemModel;
class ItemView;

// An item held by an inventory, with its view.
class ItemInstance {
public:
    static std::unique_ptr<ItemInstance> Create(ItemModel* model, InventoryInstance* inventory);
    ItemInstance(const ItemInstance&) = delete;
    ItemInstance& operator=(const ItemInstance&) = delete;
    ~ItemInstance();

    ItemModel* Model = nullptr;
    // A plain back pointer, not owned.
    InventoryInstance* Inventory = nullptr;
    ItemView* View() const { return view_.Get(); }

private:
    ItemInstance() = default;
    // A Ref rather than ownership: destroying the item leaves the view in place.
    platform::Ref<ItemView> view_;
};

}  // namespace quillon
