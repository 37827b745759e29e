#pragma once

#include <memory>
#include <span>
#include <vector>

#include "base/characters/ItemInstance.h"
#include "platform/object/Ref.h"

namespace quillon {

class InventoryView;
class ItemModel;

// The items a character holds, in the order they were added.
class InventoryInstance {
public:
    static std::unique_ptr<InventoryInstance> Create(std::span<ItemModel* const> startingItems, InventoryView* view);

    InventoryView* View() const { return view_.Get(); }
    const std::vector<std::unique_ptr<ItemInstance>>& Items() const { return items_; }
    // Makes the item and holds it in the main hand, whatever its type.
    void AddItemToInventory(ItemModel* model);

private:
    platform::Ref<InventoryView> view_;
    std::vector<std::unique_ptr<ItemInstance>> items_;
};

}  // namespace quillon
