#pragma once

namespace quillon {

// Registers the game's UI component and asset types (views, widgets, screens) with the content loader. Called once by RegisterGameTypes().
void RegisterUiTypes();

}  // namespace quillon
