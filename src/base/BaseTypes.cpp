#include "base/BaseTypes.h"

#include "base/buildings/SlotOccupier.h"
#include "base/characters/CharacterModel.h"
#include "base/slots/Dungeon.h"
#include "platform/content/AssetRegistry.h"

namespace quillon {

void RegisterBaseTypes() {
    using platform::AssetRegistry;
    AssetRegistry::Register<CharacterModel>();
    AssetRegistry::Register<DungeonBlockModel>();
    AssetRegistry::Register<SlotOccupierModel>();
    AssetRegistry::Register<BarracksModel>();
    AssetRegistry::Register<MinerModel>();
}

}  // namespace quillon
