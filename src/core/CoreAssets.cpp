#include "core/CoreAssets.h"

#include "core/Arena.h"
#include "core/AutoPauseComponent.h"
#include "core/CharacterModel.h"
#include "core/Dungeon.h"
#include "core/GameSettings.h"
#include "core/PauseController.h"
#include "core/ResourceModel.h"
#include "core/SlotOccupier.h"
#include "core/Upgrade.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/ComponentFields.h"

namespace quillon {

void CoreAssets::Register() {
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
