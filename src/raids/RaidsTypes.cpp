#include "raids/RaidsTypes.h"

#include "platform/content/ComponentFields.h"
#include "raids/battle/BattleManager.h"

namespace quillon {

void RegisterRaidsTypes() {
    using platform::ComponentFields;
    ComponentFields::Register<BattleManager>();
}

}  // namespace quillon
