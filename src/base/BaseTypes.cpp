/*
 * Tells the content loader which base types exist, through two registries: AssetRegistry takes the
 * data assets, such as the models, and ComponentFields takes the components, such as the views.
 * main reaches this through RegisterGameTypes before it starts a run, so the types are known when
 * SceneStart registers and loads the scenes. A new base type that content uses needs a line in the
 * matching registry.
 */
#include "base/BaseTypes.h"

#include "base/abilities/AbilityLevelManager.h"
#include "base/abilities/AbilityModel.h"
#include "base/buildings/BarracksOccupierModel.h"
#include "base/buildings/BarracksOccupierView.h"
#include "base/buildings/MaterialUpgradeChange.h"
#include "base/buildings/MinerOccupierModel.h"
#include "base/buildings/MinerOccupierView.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/camera/Interactions.h"
#include "base/buildings/UpgradeOccupierModel.h"
#include "base/buildings/UpgradeOccupierView.h"
#include "base/characters/CharacterModel.h"
#include "base/characters/CharacterView.h"
#include "base/characters/EnemyDropHandler.h"
#include "base/characters/InventoryView.h"
#include "base/characters/ItemModel.h"
#include "base/characters/ItemView.h"
#include "base/slots/DungeonBlockModel.h"
#include "base/slots/SlotView.h"
#include "base/slots/SlotViewParameters.h"
#include "combat/world/Position.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/ComponentFields.h"
#include "platform/object/LayerMask.h"

namespace quillon {

void RegisterBaseTypes() {
    using platform::AssetRegistry;
    using platform::ComponentFields;
    // The base camera.
    ComponentFields::Register<Interactions>();
    // Slots and blocks; the block scenes' ground objects are on this layer.
    platform::LayerMask::SetLayerName(GROUND_LAYER, "Ground");
    // SlotViewParameters goes with the assets despite its name; SlotView itself is a component and
    // is registered below.
    AssetRegistry::Register<DungeonBlockModel>();
    AssetRegistry::Register<SlotViewParameters>();
    ComponentFields::Register<SlotView>();
    // Position is declared with the combat code but registered here, along with the slots.
    ComponentFields::Register<Position>();
    // Buildings.
    AssetRegistry::Register<SlotOccupierModel>();
    // Each kind of occupier is registered under its own type, not just as a SlotOccupierModel, and
    // has a matching view among the components below.
    AssetRegistry::Register<UpgradeOccupierModel>();
    AssetRegistry::Register<MinerOccupierModel>();
    AssetRegistry::Register<BarracksOccupierModel>();
    ComponentFields::Register<SlotOccupierView>();
    ComponentFields::Register<UpgradeOccupierView>();
    ComponentFields::Register<MinerOccupierView>();
    ComponentFields::Register<BarracksOccupierView>();
    // A component with no model of its own among the assets above.
    ComponentFields::Register<MaterialUpgradeChange>();
    // Characters and items.
    AssetRegistry::Register<CharacterModel>();
    AssetRegistry::Register<ItemModel>();
    ComponentFields::Register<CharacterView>();
    // The drop handler and the inventory view are components without an asset type; characters and
    // items have one of each.
    ComponentFields::Register<EnemyDropHandler>();
    ComponentFields::Register<InventoryView>();
    ComponentFields::Register<ItemView>();
    // Abilities.
    AssetRegistry::Register<AbilityModel>();
    // Its Awake loads the AbilityModel assets, so both ability types have to be registered before
    // a scene holding this component loads.
    ComponentFields::Register<AbilityLevelManager>();
}

}  // namespace quillon
