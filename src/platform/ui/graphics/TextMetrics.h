#pragma once

#include <memory>

namespace quillon::platform {

// Glyph measures for laying out labels. Headless, every character advances half the font size
// and lines are 1.2 font sizes apart; the desktop front end installs the measures of its fonts.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    virtual float Advance(char32_t code, float fontSize, bool bold, bool italic) const = 0;
    virtual float LineHeight(float fontSize) const = 0;
    // A sprite of a rich-text tag takes a square of this side.
    virtual float SpriteAdvance(float fontSize) const { return fontSize; }
};

class FixedAdvanceMetrics final : public ITextMetrics {
public:
    static constexpr float ADVANCE = 0.5f;
    static constexpr float LINE_HEIGHT = 1.2f;
    float Advance(char32_t code, float fontSize, bool bold, bool italic) const override {
        (void)code;
        (void)bold;
        (void)italic;
        return fontSize * ADVANCE;
    }
    float LineHeight(float fontSize) const override { return fontSize * LINE_HEIGHT; }
};

// The measures in use (process wide, like the fonts).
class TextMetrics {
public:
    static const ITextMetrics& Get();
    static void Set(std::shared_ptr<const ITextMetrics> metrics);
    // Back to the fixed-advance measures.
    static void Reset();
    // Counts changes, so that cached layouts are redone.
    static int Version();
};

}  // namespace quillon::platform
