#include "combat/CombatTypes.h"

namespace quillon {

void RegisterCombatTypes() {}

}  // namespace quillon
