/*
 * Assembles a run-time character and removes its view again. The order of creation matters: type
 * and model come first because the view is built from them, and the inventory follows the view
 * because it takes its hands from it. A character left without a view still gets its inventory and
 * level state.
 */
#include "base/characters/CharacterInstance.h"

#include "base/characters/CharacterModel.h"
#include "base/characters/CharacterView.h"
#include "base/characters/InventoryView.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace quillon {

std::shared_ptr<CharacterInstance> CharacterInstance::Create(CharacterModel* model, CharacterType type,
                                                             platform::Transform* parent) {
    if (!model) return Create(model, std::span<ItemModel* const>{}, type, parent);
    return Create(model, model->StartingItems, type, parent);
}

std::shared_ptr<CharacterInstance> CharacterInstance::Create(CharacterModel* model,
                                                             std::span<ItemModel* const> startingInventory,
                                                             CharacterType type, platform::Transform* parent) {
    // The constructor is private, which rules out make_shared. The shared owner must exist before
    // the view is made, since the view takes a weak pointer from it.
    std::shared_ptr<CharacterInstance> character(new CharacterInstance());
    character->Type = type;
    character->Model = model;
    if (model && model->ViewPrefab) character->view_ = CharacterView::Create(type, *character, parent);
    CharacterView* view = character->view_.Get();
    character->Inventory = InventoryInstance::Create(startingInventory, view ? view->Inventory.Get() : nullptr);
    character->ProgressionInstance = model ? model->ProgressionModel.Create() : quillon::ProgressionInstance::Create(nullptr);
    return character;
}

CharacterView* CharacterInstance::CreateView(platform::Transform* parent) {
    if (view_) platform::Log::Error("Cannot create character view for given instance since it already has one.");
    // The stored reference is replaced even when creation fails, so View then returns none.
    view_ = CharacterView::Create(Type, *this, parent);
    return view_.Get();
}

void CharacterInstance::Dispose() {
    if (CharacterView* view = view_.Get()) platform::Destroy(view);
    view_ = nullptr;
}

}  // namespace quillon
