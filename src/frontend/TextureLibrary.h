#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/Color.h"

namespace quillon::frontend {

struct LoadedTexture {
    SDL_Texture* Texture = nullptr;
    int Width = 0;
    int Height = 0;
};

// PNG (and other SDL_image) textures from the content folder by path, loaded on first use and
// kept until the library goes. A path that does not load is logged once and reads as absent, so
// the caller draws a swatch instead.
class TextureLibrary {
public:
    explicit TextureLibrary(SDL_Renderer* renderer);
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // `path` relative to the content root ("ui/resources.png"; ".png" is tried when it has no
    // extension). Null for an empty path or one that does not load.
    const LoadedTexture* Find(std::string_view path);

    // The colour that stands for a picture that has no texture: a steady hue from its name.
    static platform::Color SwatchColor(std::string_view name);

private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, LoadedTexture> textures_;  // absent ones kept with a null texture
};

}  // namespace quillon::frontend
