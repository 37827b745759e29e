/*
 * Renders glyphs with SDL_ttf on first request and keeps their coverage for later frames. Find
 * looks in the cache, then gets a font from Font, renders the character, trims it to its ink and
 * copies that into the room Place hands out. Failures are remembered as well, so a character that
 * cannot be drawn costs one attempt per size and style.
 */
#include "frontend/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "frontend/FontMetrics.h"

namespace quillon::frontend {

// Only the library start is tested here; font files are first looked for in Font.
GlyphAtlas::GlyphAtlas() { ready_ = TTF_Init() == 0; }

GlyphAtlas::~GlyphAtlas() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* GlyphAtlas::Font(int pixels, int style) {
    // The low two bits hold the style: 16 pixels in bold gives 16 * 4 + 1 = 65.
    const std::uint32_t key = static_cast<std::uint32_t>(pixels) << 2 | static_cast<std::uint32_t>(style);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = DejaVuSansPath(style & 1, style & 2);
    if (path.empty()) path = DejaVuSansPath(false, false);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixels);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A null font is stored too, so a failed search or open is not repeated for each glyph.
    fonts_.emplace(key, font);
    return font;
}

// Fills a page in rows from the top, with one pixel between neighbours. After glyphs of 10x12 and
// 8x14 at x 0 and 11, the next row starts at y 15. Earlier pages are not revisited, and their
// bytes stay put when pages_ grows, so handed out pointers remain valid.
std::uint8_t* GlyphAtlas::Place(int width, int height) {
    if (width <= 0 || height <= 0 || width > PAGE_SIZE || height > PAGE_SIZE) return nullptr;
    if (pages_.empty() || shelfX_ + width > PAGE_SIZE) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + height > PAGE_SIZE) {
        pages_.push_back(std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(PAGE_SIZE) * PAGE_SIZE));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    std::uint8_t* at = pages_.back().get() + static_cast<std::ptrdiff_t>(shelfY_) * PAGE_SIZE + shelfX_;
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return at;
}

const GlyphImage* GlyphAtlas::Find(char32_t code, int pixels, bool bold, bool italic) {
    if (!ready_ || code == ' ' || code == '\t' || code == 0) return nullptr;
    pixels = std::clamp(pixels, MIN_PIXELS, MAX_PIXELS);
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    // The clamped size and the style need at most 160 * 4 + 3 = 643, well below the 16 bits left
    // under the character code.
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
    // The glyph is white: its alpha is its coverage. Only the box around its ink is kept.
    auto coverage = [argb](int x, int y) {
        const auto* row = static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        return static_cast<std::uint8_t>(pixel >> 24);
    };
    // The box starts inside out, so a glyph without ink leaves right at 0 and ends up in missing_.
    // Ink in columns 2 to 9 gives left 2, right 10 and width 8.
    int left = argb ? argb->w : 0, top = argb ? argb->h : 0, right = 0, bottom = 0;
    for (int y = 0; argb && y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (coverage(x, y) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    std::uint8_t* at = right > left ? Place(right - left, bottom - top) : nullptr;
    if (!at) {
        if (argb) SDL_FreeSurface(argb);
        missing_.emplace(key, true);
        return nullptr;
    }
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) at[static_cast<std::ptrdiff_t>(y - top) * PAGE_SIZE + (x - left)] = coverage(x, y);
    }
    const GlyphImage image{at, PAGE_SIZE, left, top, right - left, bottom - top};
    SDL_FreeSurface(argb);
    // Entries of an unordered_map keep their address when it grows and none is erased, so the
    // pointer lasts as long as the atlas.
    return &glyphs_.emplace(key, image).first->second;
}

}  // namespace quillon::frontend
