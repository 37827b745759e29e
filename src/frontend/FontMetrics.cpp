/*
 * Finds the DejaVu Sans files, opens the four styles at one reference size and answers layout
 * questions by scaling those measures. Open is the way to get an object: it starts SDL_ttf, fills
 * the fonts and marks the advance tables as unmeasured. Advance then goes through
 * ReferenceAdvance, which asks SDL_ttf once per character and style and remembers the answer.
 */
#include "frontend/FontMetrics.h"

#include <filesystem>

namespace quillon::frontend {

std::string DejaVuSansPath(bool bold, bool italic) {
    static const char* const NAMES[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                         "DejaVuSans-BoldOblique.ttf"};
    static const char* const FOLDERS[] = {"/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/truetype/dejavu",
                                          "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"};
    // Bold adds 1 and italic adds 2, so bold italic picks entry 3; NAMES must keep this order.
    const char* name = NAMES[(bold ? 1 : 0) | (italic ? 2 : 0)];
    std::error_code ec;
    for (const char* folder : FOLDERS) {
        const std::filesystem::path p = std::filesystem::path(folder) / name;
        // With the error code overload a folder that is missing or unreadable counts as false
        // instead of throwing, and the search goes on.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::shared_ptr<FontMetrics> FontMetrics::Open(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf did not start: ") + TTF_GetError();
        return nullptr;
    }
    // Created only after TTF_Init succeeded, because the destructor calls TTF_Quit. An early
    // return below drops the object, which closes the faces opened so far.
    std::shared_ptr<FontMetrics> m(new FontMetrics());
    for (int style = 0; style < 4; ++style) {
        std::string path = DejaVuSansPath(style & 1, style & 2);
        // A missing bold or oblique face falls back to the regular one.
        if (path.empty()) path = DejaVuSansPath(false, false);
        if (path.empty()) {
            error = "DejaVu Sans is not installed (package fonts-dejavu-core)";
            return nullptr;
        }
        m->fonts_[static_cast<std::size_t>(style)] = TTF_OpenFont(path.c_str(), REFERENCE_SIZE);
        if (!m->fonts_[static_cast<std::size_t>(style)]) {
            error = "cannot open " + path + ": " + TTF_GetError();
            return nullptr;
        }
    }
    m->lineSkip_ = TTF_FontLineSkip(m->fonts_[0]);
    m->ascent_ = TTF_FontAscent(m->fonts_[0]);
    // Negative means not measured yet. The zeros from the member initialiser would pass for real
    // advances of no width.
    for (auto& table : m->ascii_) table.fill(-1.0f);
    return m;
}

FontMetrics::~FontMetrics() {
    for (TTF_Font* f : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    TTF_Quit();
}

// The style must be 0 to 3, as it indexes the tables unchecked. A failed measurement counts as
// half the reference size, 32, and is remembered like a real one.
float FontMetrics::ReferenceAdvance(char32_t code, int style) const {
    const auto s = static_cast<std::size_t>(style);
    if (code < 128) {
        float& slot = ascii_[s][code];
        if (slot >= 0.0f) return slot;
    } else if (auto it = others_[s].find(code); it != others_[s].end()) {
        return it->second;
    }
    int advance = 0;
    if (TTF_GlyphMetrics32(fonts_[s], static_cast<Uint32>(code), nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
        advance = REFERENCE_SIZE / 2;
    }
    const float value = static_cast<float>(advance);
    if (code < 128) {
        ascii_[s][code] = value;
    } else {
        others_[s][code] = value;
    }
    return value;
}

float FontMetrics::Advance(char32_t code, float fontSize, bool bold, bool italic) const {
    // A tab is as wide as four spaces, whatever column it starts in.
    if (code == '\t') return 4.0f * Advance(' ', fontSize, bold, italic);
    // An advance of 40 at the reference size 64 becomes 40 * 16 / 64 = 10 at font size 16.
    return ReferenceAdvance(code, (bold ? 1 : 0) | (italic ? 2 : 0)) * fontSize / static_cast<float>(REFERENCE_SIZE);
}

float FontMetrics::LineHeight(float fontSize) const {
    return static_cast<float>(lineSkip_) * fontSize / static_cast<float>(REFERENCE_SIZE);
}

float FontMetrics::AscentFraction() const { return static_cast<float>(ascent_) / static_cast<float>(lineSkip_); }

}  // namespace quillon::frontend
