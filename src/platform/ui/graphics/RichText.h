#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/graphics/Sprite.h"

namespace quillon::platform {

class SpriteAtlasLibrary;

// One drawn element of a label: a character or an inline sprite, with its style.
struct TextElement {
    enum class Kind { Character, Sprite, LineBreak };
    Kind Type = Kind::Character;
    char32_t Code = 0;
    std::string Utf8;  // the character as text
    bool HasColor = false;
    Color Tint = Color::WHITE;  // the tag's colour (or the alpha tag's alpha over white) when HasColor
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    float FontSize = 0.0f;
    SpritePtr SpriteImage;
    std::string SpriteSet;
    int SpriteIndex = -1;
    int Link = -1;  // index into ParsedText::Links, -1 outside links
};

// A <link="id">...</link> span.
struct TextLink {
    std::string Id;
    std::string Text;       // the characters inside it
    int FirstElement = 0;   // into ParsedText::Elements
    int ElementCount = 0;
};

struct ParsedText {
    std::vector<TextElement> Elements;
    std::vector<TextLink> Links;
    std::string Plain;  // the characters without tags (sprites left out), as GetParsedText gives
};

struct RichTextOptions {
    bool RichText = true;
    float FontSize = 36.0f;
    // Sprite sets for <sprite> tags; null finds no sprites (the tags then show as text).
    const SpriteAtlasLibrary* Sprites = nullptr;
    // The set a tag without a set name uses; empty for the library's default.
    std::string DefaultSpriteSet;
};

// Reads label markup: <b>, <i>, <u>, <s>, <color=#RRGGBB[AA]> (also #RGB, #RGBA, quoted values
// and the names black, blue, green, orange, purple, red, white, yellow), <alpha=#AA>,
// <size=N>, <size=N%>, <size=+N>, <size=-N>, <br>, <noparse>, <link="id">, and sprite tags
// <sprite name="x">, <sprite="Set" name="x">, <sprite="Set" index=N>, <sprite index=N>,
// <sprite=N>. A tag it does not know, or a sprite it cannot find, is shown as text.
class RichText {
public:
    static ParsedText Parse(std::string_view text, const RichTextOptions& options);
    // Named colour or hex ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"); false when not a colour.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace quillon::platform
