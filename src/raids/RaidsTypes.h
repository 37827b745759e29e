#pragma once

namespace quillon {

// Registers the raid component and asset types with the content loader. Called once by RegisterGameTypes().
void RegisterRaidsTypes();

}  // namespace quillon
