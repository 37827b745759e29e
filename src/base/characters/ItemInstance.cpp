/*
 * Makes an item with its view and unlinks them when the item ends.
 */
#include "base/characters/ItemInstance.h"

#include "base/characters/ItemModel.h"
#include "base/characters/ItemView.h"

namespace quillon {

std::unique_ptr<ItemInstance> ItemInstance::Create(ItemModel* model, InventoryInstance* inventory) {
    std::unique_ptr<ItemInstance> item(new ItemInstance());
    item->Model = model;
    item->Inventory = inventory;
    if (model) item->view_ = ItemView::Create(*model, *item);
    return item;
}

ItemInstance::~ItemInstance() {
    // The view can outlive the item; its back pointer is cleared only if it still points here.
    if (ItemView* view = view_.Get(); view && view->Instance == this) view->Instance = nullptr;
}

}  // namespace quillon
