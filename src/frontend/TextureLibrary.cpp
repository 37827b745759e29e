/*
 * Turns a content path into 32-bit pixels through a map keyed by the path text. A miss decodes the
 * file, converts it to one format and stores the outcome, failures included, so later calls skip
 * the disk. "ui/a" and "ui/a.png" are separate entries. Returned pointers aim into the map, whose
 * entries are not erased and stay put when it rehashes.
 */
#include "frontend/TextureLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "platform/content/Resources.h"
#include "platform/log/Log.h"

namespace quillon::frontend {

using platform::Log;

TextureLibrary::TextureLibrary() { IMG_Init(IMG_INIT_PNG); }

TextureLibrary::~TextureLibrary() { IMG_Quit(); }

const PixelImage* TextureLibrary::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    auto it = textures_.find(std::string(path));
    if (it == textures_.end()) {
        std::filesystem::path file = platform::Resources::ContentRoot() / std::string(path);
        std::error_code ec;
        // An existing file or folder named without an extension wins: "ui/icon" becomes
        // "ui/icon.png" only when "ui/icon" does not exist.
        if (!file.has_extension() && !std::filesystem::exists(file, ec)) file += ".png";
        Loaded loaded;
        if (std::filesystem::is_regular_file(file, ec)) {
            SDL_Surface* read = IMG_Load(file.c_str());
            SDL_Surface* argb = read ? SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (argb && argb->w > 0 && argb->h > 0) {
                loaded.Pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
                for (int y = 0; y < argb->h; ++y) {
                    // Goes row by row because SDL's pitch counts bytes and may include padding,
                    // while the copy is packed.
                    std::memcpy(loaded.Pixels.data() + static_cast<std::ptrdiff_t>(y) * argb->w,
                                static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                                static_cast<std::size_t>(argb->w) * 4);
                }
                // The pointer survives the move into the map below, since moving a vector hands
                // over its buffer.
                loaded.Image = PixelImage{loaded.Pixels.data(), argb->w, argb->h, argb->w};
            } else {
                Log::Warning(fmt::format("Texture '{}' did not load ({}); it is drawn as a swatch", file.string(),
                                         read ? SDL_GetError() : IMG_GetError()));
            }
            if (argb) SDL_FreeSurface(argb);
            if (read) SDL_FreeSurface(read);
        } else {
            Log::Warning(fmt::format("Texture '{}' is not in the content folder '{}'; it is drawn as a swatch",
                                     std::string(path), platform::Resources::ContentRoot().string()));
        }
        it = textures_.emplace(std::string(path), std::move(loaded)).first;
    }
    return it->second.Image.Empty() ? nullptr : &it->second.Image;
}

platform::Color TextureLibrary::SwatchColor(std::string_view name) {
    // FNV-1a: the same name gives the same hue on every run.
    std::uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended where char is signed.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // A remainder of 90 gives hue 0.25; the largest, 359, stays below 1.
    const float hue = static_cast<float>(h % 360u) / 360.0f;
    return platform::Color::HSVToRGB(hue, 0.45f, 0.85f, false);
}

}  // namespace quillon::frontend
