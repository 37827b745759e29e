/*
 * Hands each raid type to one of two registries in a single pass: the encounter types and the boss
 * encounter go to AssetRegistry, the components go to ComponentFields. The calls return nothing
 * that is looked at here.
 */
#include "raids/RaidsTypes.h"

#include "platform/content/AssetRegistry.h"
#include "platform/content/ComponentFields.h"
#include "raids/encounters/BossEncounter.h"
#include "raids/encounters/BossEncounterType.h"
#include "raids/encounters/SpecialEncounterType.h"
#include "raids/levelup/UpgradeCard.h"
#include "raids/levelup/UpgradeCardPicker.h"
#include "raids/battle/BattleManager.h"
#include "raids/opponents/BotGeenratorTester.h"
#include "raids/opponents/BotGeneration.h"
#include "raids/props/PlacableSocket.h"
#include "raids/props/PlaceObjectDirector.h"

namespace quillon {

void RegisterRaidsTypes() {
    using platform::AssetRegistry;
    using platform::ComponentFields;
    AssetRegistry::Register<SpecialEncounterType>();
    AssetRegistry::Register<BossEncounterType>();
    AssetRegistry::Register<BossEncounter>();
    // Nothing is discovered on its own: each component is named as a template argument, so a new
    // one needs its own line.
    ComponentFields::Register<BattleManager>();
    ComponentFields::Register<PlacableSocket>();
    ComponentFields::Register<BotGeneration>();
    ComponentFields::Register<BotGeenratorTester>();
    ComponentFields::Register<PlaceObjectDirector>();
    ComponentFields::Register<UpgradeCard>();
    ComponentFields::Register<UpgradeCardPicker>();
}

}  // namespace quillon
