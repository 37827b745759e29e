#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quillon::frontend {

// One drawn glyph: where it sits on a page texture and its size in pixels. A glyph image is one
// line high (the font's height) and as wide as the glyph's advance, its top at the line's top.
struct GlyphImage {
    SDL_Texture* Page = nullptr;
    SDL_Rect Source{0, 0, 0, 0};
    float PageWidth = 1.0f;
    float PageHeight = 1.0f;
};

// White glyphs of DejaVu Sans drawn once per pixel size and style into shared page textures, so
// that text is tinted per vertex and many labels go out in one geometry call.
class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int MIN_PIXELS = 4;
    static constexpr int MAX_PIXELS = 160;

    explicit GlyphAtlas(SDL_Renderer* renderer);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // False when TTF or the font could not be opened; glyphs are then never found.
    bool Ready() const { return ready_; }
    // Null for a glyph the font cannot draw (or a blank).
    const GlyphImage* Find(char32_t code, int pixels, bool bold, bool italic);

private:
    TTF_Font* Font(int pixels, int style);
    bool Place(int width, int height, SDL_Rect& out, SDL_Texture*& page);

    SDL_Renderer* renderer_;
    bool ready_ = false;
    std::unordered_map<std::uint32_t, TTF_Font*> fonts_;          // by size and style
    std::unordered_map<std::uint64_t, GlyphImage> glyphs_;        // by code, size and style
    std::unordered_map<std::uint64_t, bool> missing_;
    std::vector<SDL_Texture*> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace quillon::frontend
