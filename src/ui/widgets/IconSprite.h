#pragma once

#include <string_view>

#include "platform/ui/graphics/Sprite.h"

namespace quillon {

// The sprite an icon text names: "Atlas/sprite", or a sprite of the default sprite set; null
// for an empty text or one that names no sprite.
platform::SpritePtr IconSprite(std::string_view icon);

}  // namespace quillon
