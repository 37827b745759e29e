/*
 * Registers asset types of the core and the base, along with the two pause components, so that
 * content can name them. Some of them, such as ResourceModel and PauseController, are also
 * registered by RegisterCoreTypes(), so a change to one list may concern the other.
 */
#include "core/CoreAssets.h"

#include "core/model/Arena.h"
#include "core/pause/AutoPauseComponent.h"
#include "base/characters/CharacterModel.h"
#include "base/slots/Dungeon.h"
#include "core/model/GameSettings.h"
#include "core/pause/PauseController.h"
#include "core/model/ResourceModel.h"
#include "base/buildings/SlotOccupier.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/ComponentFields.h"

namespace quillon {

void CoreAssets::Register() {
    // The initialiser of a function-local static runs once, on the first call; later calls skip
    // the registrations.
    static const bool done = [] {
        using platform::AssetRegistry;
        AssetRegistry::Register<ResourceModel>();
        AssetRegistry::Register<Arena>();
        AssetRegistry::Register<GameSettings>();
        AssetRegistry::Register<CharacterModel>();
        AssetRegistry::Register<DungeonBlockModel>();
        AssetRegistry::Register<SlotOccupierModel>();
        AssetRegistry::Register<BarracksModel>();
        AssetRegistry::Register<MinerModel>();
        AssetRegistry::Register<Upgrade>();
        platform::ComponentFields::Register<PauseController>();
        platform::ComponentFields::Register<AutoPauseComponent>();
        return true;
    }();
    (void)done;
}

}  // namespace quillon
