#include "raids/RaidsTypes.h"

#include "platform/content/ComponentFields.h"
#include "raids/battle/BattleManager.h"
#include "raids/opponents/BotGeneration.h"
#include "raids/props/PlacableSocket.h"
#include "raids/props/PlaceObjectDirector.h"

namespace quillon {

void RegisterRaidsTypes() {
    using platform::ComponentFields;
    ComponentFields::Register<BattleManager>();
    ComponentFields::Register<PlacableSocket>();
    ComponentFields::Register<BotGeneration>();
    ComponentFields::Register<PlaceObjectDirector>();
}

}  // namespace quillon
