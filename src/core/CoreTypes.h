#pragma once

namespace quillon {

// Registers the game core's component and asset types (boot, analytics, pause, player model, upgrades) with the content loader. Called once by RegisterGameTypes().
void RegisterCoreTypes();

}  // namespace quillon
