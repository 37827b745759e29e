#pragma once

namespace quillon {

// The layer of the objects whose material a base block varies ("Ground").
inline constexpr int GROUND_LAYER = 8;

// Registers the base's component and asset types (slots, blocks, buildings, characters) with the content loader. Called once by RegisterGameTypes().
void RegisterBaseTypes();

}  // namespace quillon
