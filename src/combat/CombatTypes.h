#pragma once

namespace quillon {

// Registers the combat component and asset types with the content loader. Called once by RegisterGameTypes().
void RegisterCombatTypes();

}  // namespace quillon
