#pragma once

namespace quillon {

// Registers the base's component and asset types (slots, blocks, buildings, characters) with the content loader. Called once by RegisterGameTypes().
void RegisterBaseTypes();

}  // namespace quillon
