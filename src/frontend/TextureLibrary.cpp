#include "frontend/TextureLibrary.h"

#include <SDL_image.h>

#include <filesystem>

#include <fmt/format.h>

#include "platform/content/Resources.h"
#include "platform/log/Log.h"

namespace quillon::frontend {

using platform::Log;

TextureLibrary::TextureLibrary(SDL_Renderer* renderer) : renderer_(renderer) { IMG_Init(IMG_INIT_PNG); }

TextureLibrary::~TextureLibrary() {
    for (auto& [path, t] : textures_) {
        if (t.Texture) SDL_DestroyTexture(t.Texture);
    }
    IMG_Quit();
}

const LoadedTexture* TextureLibrary::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    auto it = textures_.find(std::string(path));
    if (it == textures_.end()) {
        std::filesystem::path file = platform::Resources::ContentRoot() / std::string(path);
        std::error_code ec;
        if (!file.has_extension() && !std::filesystem::exists(file, ec)) file += ".png";
        LoadedTexture loaded;
        if (std::filesystem::is_regular_file(file, ec)) {
            loaded.Texture = IMG_LoadTexture(renderer_, file.c_str());
            if (loaded.Texture) {
                SDL_QueryTexture(loaded.Texture, nullptr, nullptr, &loaded.Width, &loaded.Height);
                SDL_SetTextureBlendMode(loaded.Texture, SDL_BLENDMODE_BLEND);
            } else {
                Log::Warning(fmt::format("Texture '{}' did not load ({}); it is drawn as a swatch", file.string(),
                                         IMG_GetError()));
            }
        } else {
            Log::Warning(fmt::format("Texture '{}' is not in the content folder '{}'; it is drawn as a swatch",
                                     std::string(path), platform::Resources::ContentRoot().string()));
        }
        it = textures_.emplace(std::string(path), loaded).first;
    }
    return it->second.Texture ? &it->second : nullptr;
}

platform::Color TextureLibrary::SwatchColor(std::string_view name) {
    // FNV-1a: the same name gives the same hue on every run.
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const float hue = static_cast<float>(h % 360u) / 360.0f;
    return platform::Color::HSVToRGB(hue, 0.45f, 0.85f, false);
}

}  // namespace quillon::frontend
