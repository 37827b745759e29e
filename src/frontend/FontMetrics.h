#pragma once

#include <SDL_ttf.h>

#include <array>
#include <string>
#include <unordered_map>

#include "platform/ui/graphics/TextMetrics.h"

namespace quillon::frontend {

// The font files of DejaVu Sans (fonts-dejavu-core): regular, bold, oblique, bold oblique.
// Empty when the file is not installed.
std::string DejaVuSansPath(bool bold, bool italic);

// Glyph measures of DejaVu Sans for the UI's text layout, measured once at a reference size and
// scaled linearly, so that layout does not depend on the pixel size a label ends up drawn at.
class FontMetrics final : public platform::ITextMetrics {
public:
    static constexpr int REFERENCE_SIZE = 64;

    // Null with `error` set when TTF cannot start or the font is missing.
    static std::shared_ptr<FontMetrics> Open(std::string& error);
    ~FontMetrics() override;
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    float Advance(char32_t code, float fontSize, bool bold, bool italic) const override;
    float LineHeight(float fontSize) const override;
    // The font's ascent over its line height (where the baseline sits in a line box).
    float AscentFraction() const;

private:
    FontMetrics() = default;
    float ReferenceAdvance(char32_t code, int style) const;

    std::array<TTF_Font*, 4> fonts_{};  // by style: bit 0 bold, bit 1 italic
    int lineSkip_ = REFERENCE_SIZE;
    int ascent_ = REFERENCE_SIZE;
    mutable std::array<std::array<float, 128>, 4> ascii_{};
    mutable std::unordered_map<char32_t, float> others_[4];
};

}  // namespace quillon::frontend
