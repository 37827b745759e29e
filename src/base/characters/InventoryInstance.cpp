/*
 * Fills an inventory by making an item for each model and placing its view in the main hand.
 */
#include "base/characters/InventoryInstance.h"

#include "base/characters/InventoryView.h"
#include "base/characters/ItemModel.h"
#include "base/characters/ItemView.h"
#include "platform/log/Log.h"

namespace quillon {

std::unique_ptr<InventoryInstance> InventoryInstance::Create(std::span<ItemModel* const> startingItems, InventoryView* view) {
    auto inventory = std::make_unique<InventoryInstance>();
    // Set before any item is added, because placing an item looks up the hand through it.
    inventory->view_ = view;
    for (ItemModel* item : startingItems) inventory->AddItemToInventory(item);
    return inventory;
}

void InventoryInstance::AddItemToInventory(ItemModel* model) {
    if (!model) {
        platform::Log::Error("A starting item of a character is empty; it is left out. Fill or remove the entry.");
        return;
    }
    auto item = ItemInstance::Create(model, this);
    if (ItemView* view = item->View()) {
        InventoryView* hands = view_.Get();
        // Without a hand the item is positioned with none, and it is still kept.
        view->PositionItem(hands && hands->MainHandPositioner ? hands->MainHandPositioner.Get() : nullptr);
    }
    items_.push_back(std::move(item));
}

}  // namespace quillon
