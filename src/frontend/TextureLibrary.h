#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/PixelImage.h"
#include "platform/math/Color.h"

namespace quillon::frontend {

// PNG (and other SDL_image) pictures from the content folder by path, loaded into memory on first
// use and kept until the library goes. A path that does not load is logged once and reads as
// absent, so the caller draws a swatch instead.
class TextureLibrary {
public:
    TextureLibrary();
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // `path` relative to the content root ("ui/resources.png"; ".png" is tried when it has no
    // extension). Null for an empty path or one that does not load.
    const PixelImage* Find(std::string_view path);

    // The colour that stands for a picture that has no texture: a steady hue from its name.
    static platform::Color SwatchColor(std::string_view name);

private:
    struct Loaded {
        std::vector<std::uint32_t> Pixels;
        PixelImage Image;  // empty for a path that did not load
    };
    std::unordered_map<std::string, Loaded> textures_;
};

}  // namespace quillon::frontend
