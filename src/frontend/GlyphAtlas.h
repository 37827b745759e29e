#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quillon::frontend {

// One drawn glyph: its coverage bytes (0 to 255, rows from the top) on a page. A glyph is drawn
// in a box one line high (the font's height) and as wide as its advance, the box's top at the
// line's top; only the part of the box with ink is kept, `Left` and `Top` pixels into it.
struct GlyphImage {
    const std::uint8_t* Coverage = nullptr;
    int Pitch = 0;  // bytes from one row to the next
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Glyphs of DejaVu Sans drawn once per pixel size and style into shared pages of coverage, so
// that text of any colour is blended straight from them.
class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int MIN_PIXELS = 4;
    static constexpr int MAX_PIXELS = 160;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // False when TTF or the font could not be opened; glyphs are then never found.
    bool Ready() const { return ready_; }
    // Null for a glyph the font cannot draw (or a blank).
    const GlyphImage* Find(char32_t code, int pixels, bool bold, bool italic);

private:
    TTF_Font* Font(int pixels, int style);
    // Room for a glyph on the last page (a new page when it is full); null when it cannot fit.
    std::uint8_t* Place(int width, int height);

    bool ready_ = false;
    std::unordered_map<std::uint32_t, TTF_Font*> fonts_;          // by size and style
    std::unordered_map<std::uint64_t, GlyphImage> glyphs_;        // by code, size and style
    std::unordered_map<std::uint64_t, bool> missing_;
    std::vector<std::unique_ptr<std::uint8_t[]>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace quillon::frontend
