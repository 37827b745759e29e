#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/RichText.h"

namespace quillon::platform {

template <class T>
class Reflection;

enum class TextAlignment {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight
};

// Where one element of a label sits, in the label's local rectangle.
struct GlyphBox {
    int Element = 0;  // into ParsedText::Elements
    int Line = 0;
    platform::Rect Box;
};

struct TextLayout {
    std::vector<GlyphBox> Glyphs;
    std::vector<float> LineWidths;
    Vector2 Size{0.0f, 0.0f};  // of the laid-out text block
};

// A text label with optional rich-text markup (see RichText), wrapped to its rectangle's width
// and aligned in it. Glyph places come from the installed text metrics.
class TextLabel : public Graphic {
    QUILLON_COMPONENT(TextLabel)

public:
    static void Reflect(Reflection<TextLabel>& r);
    TextLabel() = default;
    TextLabel(const TextLabel& other);

    const std::string& Text() const { return text_; }
    void SetText(std::string text);

    float FontSize = 36.0f;
    TextAlignment Alignment = TextAlignment::TopLeft;
    bool RichText = true;
    bool WordWrapping = true;
    // The sprite set of tags that name none; empty for the library's default set.
    std::string SpriteSet;

    // The text without markup, as shown (sprites left out).
    std::string GetParsedText() const;
    const ParsedText& Parsed() const;
    const std::vector<TextLink>& Links() const { return Parsed().Links; }
    // The laid-out elements for the label's current rectangle.
    TextLayout Layout() const;
    // Laid out to a width (no wrapping when width <= 0).
    TextLayout LayoutFor(float width) const;

    // The index of the link under a screen point; -1 when none.
    int FindIntersectingLink(Vector2 screenPoint) const;
    std::optional<std::string> LinkIdAt(Vector2 screenPoint) const;

    // Unwrapped width and the height at the current width.
    Vector2 PreferredSize() const override;

private:
    std::string text_;
    mutable ParsedText parsed_;
    mutable bool parsedValid_ = false;
    mutable bool parsedRich_ = true;
    mutable float parsedSize_ = 0.0f;
    mutable std::string parsedSet_;
    mutable int parsedSpritesVersion_ = -1;
    mutable unsigned parseCount_ = 0;  // bumps on every parse
    // The layout pass asks every frame; the answer only changes with the text, width or measures.
    struct PreferredCache {
        bool Valid = false;
        unsigned Parse = 0;
        int MetricsVersion = 0;
        float Width = 0.0f;
        bool Wrap = true;
        Vector2 Size{0.0f};
    };
    mutable PreferredCache preferred_;
};

}  // namespace quillon::platform
