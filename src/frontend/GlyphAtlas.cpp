#include "frontend/GlyphAtlas.h"

#include <algorithm>
#include <string>

#include "frontend/FontMetrics.h"

namespace quillon::frontend {

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) { ready_ = TTF_Init() == 0; }

GlyphAtlas::~GlyphAtlas() {
    for (SDL_Texture* page : pages_) SDL_DestroyTexture(page);
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* GlyphAtlas::Font(int pixels, int style) {
    const std::uint32_t key = static_cast<std::uint32_t>(pixels) << 2 | static_cast<std::uint32_t>(style);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = DejaVuSansPath(style & 1, style & 2);
    if (path.empty()) path = DejaVuSansPath(false, false);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixels);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

bool GlyphAtlas::Place(int width, int height, SDL_Rect& out, SDL_Texture*& page) {
    if (width > PAGE_SIZE || height > PAGE_SIZE) return false;
    if (pages_.empty() || shelfX_ + width > PAGE_SIZE) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + height > PAGE_SIZE) {
        SDL_Texture* fresh = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, PAGE_SIZE, PAGE_SIZE);
        if (!fresh) return false;
        std::vector<Uint32> clear(static_cast<std::size_t>(PAGE_SIZE) * PAGE_SIZE, 0x00FFFFFFu);
        SDL_UpdateTexture(fresh, nullptr, clear.data(), PAGE_SIZE * 4);
        SDL_SetTextureBlendMode(fresh, SDL_BLENDMODE_BLEND);
        pages_.push_back(fresh);
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    out = SDL_Rect{shelfX_, shelfY_, width, height};
    page = pages_.back();
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const GlyphImage* GlyphAtlas::Find(char32_t code, int pixels, bool bold, bool italic) {
    if (!ready_ || code == ' ' || code == '\t' || code == 0) return nullptr;
    pixels = std::clamp(pixels, MIN_PIXELS, MAX_PIXELS);
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    const std::uint64_t key = static_cast<std::uint64_t>(code) << 16 | static_cast<std::uint64_t>(pixels) << 2 |
                              static_cast<std::uint64_t>(style);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (missing_.count(key)) return nullptr;
    TTF_Font* font = Font(pixels, style);
    SDL_Surface* drawn = nullptr;
    if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(code))) {
        drawn = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(code), SDL_Color{255, 255, 255, 255});
    }
    SDL_Surface* argb = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    GlyphImage image;
    if (!argb || !Place(argb->w, argb->h, image.Source, image.Page)) {
        if (argb) SDL_FreeSurface(argb);
        missing_.emplace(key, true);
        return nullptr;
    }
    SDL_UpdateTexture(image.Page, &image.Source, argb->pixels, argb->pitch);
    SDL_FreeSurface(argb);
    image.PageWidth = static_cast<float>(PAGE_SIZE);
    image.PageHeight = static_cast<float>(PAGE_SIZE);
    return &glyphs_.emplace(key, image).first->second;
}

}  // namespace quillon::frontend
