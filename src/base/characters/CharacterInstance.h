#pragma once

#include <memory>
#include <span>

#include "base/characters/CharacterType.h"
#include "base/characters/InventoryInstance.h"
#include "base/progression/ProgressionInstance.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

namespace quillon {

class CharacterModel;
class CharacterView;
class ItemModel;

// A run-time character: its view, inventory and level state.
class CharacterInstance : public std::enable_shared_from_this<CharacterInstance> {
public:
    // Type and model, the view under `parent` (none without a template), the inventory with the
    // starting items, the level state at level 1.
    static std::shared_ptr<CharacterInstance> Create(CharacterModel* model, std::span<ItemModel* const> startingInventory,
                                                     CharacterType type, platform::Transform* parent);
    // With the model's starting items.
    static std::shared_ptr<CharacterInstance> Create(CharacterModel* model, CharacterType type,
                                                     platform::Transform* parent = nullptr);
    CharacterInstance(const CharacterInstance&) = delete;
    CharacterInstance& operator=(const CharacterInstance&) = delete;

    CharacterModel* Model = nullptr;
    CharacterType Type = CharacterType::Model;
    std::unique_ptr<InventoryInstance> Inventory;
    std::shared_ptr<quillon::ProgressionInstance> ProgressionInstance;

    CharacterView* View() const { return view_.Get(); }
    // A new view, stored as View; with a view already there the error is logged and the old
    // view is left as it is.
    CharacterView* CreateView(platform::Transform* parent);
    // Destroys the view component (its object stays).
    void Dispose();

private:
    CharacterInstance() = default;
    platform::Ref<CharacterView> view_;
};

}  // namespace quillon
