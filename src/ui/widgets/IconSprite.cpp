/*
 * Turns an icon text into a sprite, splitting at the first slash: "A/b/c" looks for "b/c" in "A",
 * while a text without a slash goes to the default atlas.
 */
#include "ui/widgets/IconSprite.h"

namespace quillon {

platform::SpritePtr IconSprite(std::string_view icon) {
    platform::SpriteAtlasLibrary* library = platform::SpriteAtlasLibrary::Current();
    if (icon.empty() || !library) return nullptr;
    const std::size_t slash = icon.find('/');
    if (slash != std::string_view::npos) return library->FindSprite(icon.substr(0, slash), icon.substr(slash + 1));
    const platform::SpriteAtlasPtr atlas = library->Default();
    return atlas ? atlas->Find(icon) : nullptr;
}

}  // namespace quillon
