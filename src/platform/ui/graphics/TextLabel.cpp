/*
 * Turns a label's text into parsed elements, lines and glyph boxes, and answers size and link
 * questions from them. SetText stores the text, Parsed turns it into elements and caches them, and
 * LayoutFor measures, wraps and places them anew on each call. PreferredSize keeps its own result,
 * tied to the count of parses. Const methods refill these caches, so a reference from Parsed shows
 * new content after the next parse.
 */
#include "platform/ui/graphics/TextLabel.h"

#include <algorithm>

#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/graphics/Sprite.h"
#include "platform/ui/graphics/TextMetrics.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// Copies the settings and the text but not the cached parse or size. A new setting must be added
// to this list, or copies will lose it.
TextLabel::TextLabel(const TextLabel& other)
    : Graphic(other),
      FontSize(other.FontSize),
      Alignment(other.Alignment),
      RichText(other.RichText),
      WordWrapping(other.WordWrapping),
      SpriteSet(other.SpriteSet),
      text_(other.text_) {}

// Setting the same text again keeps the cached parse.
void TextLabel::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    parsedValid_ = false;
}

// The other inputs of the parse are public fields with no setter to drop the cache, so each call
// compares them with the values last used. A library version of -1 stands for no library and
// differs from a real count, which starts at 0.
const ParsedText& TextLabel::Parsed() const {
    const SpriteAtlasLibrary* sprites = SpriteAtlasLibrary::Current();
    const int version = sprites ? sprites->Version() : -1;
    if (parsedValid_ && parsedRich_ == RichText && parsedSize_ == FontSize && parsedSet_ == SpriteSet &&
        parsedSpritesVersion_ == version)
        return parsed_;
    RichTextOptions options;
    options.RichText = RichText;
    options.FontSize = FontSize;
    options.Sprites = sprites;
    options.DefaultSpriteSet = SpriteSet;
    parsed_ = RichText::Parse(text_, options);
    // PreferredSize compares this count to learn that the elements have changed.
    ++parseCount_;
    parsedValid_ = true;
    parsedRich_ = RichText;
    parsedSize_ = FontSize;
    parsedSet_ = SpriteSet;
    parsedSpritesVersion_ = version;
    return parsed_;
}

std::string TextLabel::GetParsedText() const { return Parsed().Plain; }

// A width of zero or less turns wrapping off, which PreferredSize uses to measure the natural
// width. The width governs wrapping only; placement uses the object's own rectangle when it has
// one.
TextLayout TextLabel::LayoutFor(float width) const {
    const ParsedText& parsed = Parsed();
    const ITextMetrics& metrics = TextMetrics::Get();
    TextLayout layout;
    const auto& elements = parsed.Elements;
    const std::size_t n = elements.size();

    // Line breaks keep an advance of 0.
    std::vector<float> advance(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const TextElement& e = elements[i];
        if (e.Type == TextElement::Kind::Character) advance[i] = metrics.Advance(e.Code, e.FontSize, e.Bold, e.Italic);
        if (e.Type == TextElement::Kind::Sprite) advance[i] = metrics.SpriteAdvance(e.FontSize);
    }

    // Break into lines: explicit breaks, then greedy wrapping at blanks (or inside a word that is
    // wider than the whole line).
    struct Line {
        std::size_t Begin;
        std::size_t End;  // one past the last element
    };
    std::vector<Line> lines;
    const bool wrap = WordWrapping && width > 0.0f;
    std::size_t begin = 0;
    float x = 0.0f;
    // SIZE_MAX means that the current line has no blank to break at.
    std::size_t lastBlank = SIZE_MAX;
    for (std::size_t i = 0; i < n; ++i) {
        const TextElement& e = elements[i];
        if (e.Type == TextElement::Kind::LineBreak) {
            lines.push_back({begin, i + 1});
            begin = i + 1;
            x = 0.0f;
            lastBlank = SIZE_MAX;
            continue;
        }
        const bool blank = e.Type == TextElement::Kind::Character && (e.Code == ' ' || e.Code == '\t');
        // The small tolerance keeps rounding in the summed advances from wrapping text that just
        // fits. Blanks may run past the edge, and i > begin leaves an element wider than the line
        // on a line of its own instead of producing an empty one.
        if (wrap && !blank && x + advance[i] > width + 0.001f && i > begin) {
            // With advances of 10 and a width of 50, "aaa bbb" overflows at element 5, the second
            // b. The last blank is element 3, so the line ends before 4, and the first b moves
            // down with x restarting at 10.
            std::size_t breakAt = (lastBlank != SIZE_MAX && lastBlank >= begin) ? lastBlank + 1 : i;
            lines.push_back({begin, breakAt});
            begin = breakAt;
            x = 0.0f;
            for (std::size_t k = begin; k < i; ++k) x += advance[k];
            lastBlank = SIZE_MAX;
        }
        if (blank) lastBlank = i;
        x += advance[i];
    }
    // The last line is added even when empty, so empty text has one line and text ending in a
    // break has an empty line after it.
    lines.push_back({begin, n});

    // Measure the lines; trailing blanks do not count toward a line's width.
    std::vector<float> heights(lines.size(), metrics.LineHeight(FontSize));
    layout.LineWidths.resize(lines.size(), 0.0f);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float w = 0.0f;
        float visible = 0.0f;
        float tallest = 0.0f;
        for (std::size_t i = lines[l].Begin; i < lines[l].End; ++i) {
            const TextElement& e = elements[i];
            w += advance[i];
            const bool blank = e.Type == TextElement::Kind::Character && (e.Code == ' ' || e.Code == '\t');
            // Taking the running width only at visible elements counts inner blanks and drops
            // trailing ones: "a b " with advances of 10 measures 30.
            if (!blank && e.Type != TextElement::Kind::LineBreak) visible = w;
            tallest = std::max(tallest, metrics.LineHeight(e.FontSize));
        }
        // A line without elements keeps the height of the label's own font size.
        if (tallest > 0.0f) heights[l] = tallest;
        layout.LineWidths[l] = visible;
        layout.Size.x = std::max(layout.Size.x, visible);
        layout.Size.y += heights[l];
    }

    // Place them in the rectangle by the alignment.
    const RectTransform* rt = GetRectTransform();
    const Rect r = rt ? rt->GetRect() : Rect(0.0f, 0.0f, width > 0.0f ? width : layout.Size.x, layout.Size.y);
    // Relies on the enum running row by row from TopLeft to BottomRight: Center is 4, which gives
    // column 1 and row 1.
    const int a = static_cast<int>(Alignment);
    const int column = a % 3;
    const int row = a / 3;
    // The y axis points up, so lines are placed downward from top. Text 40 high centred on y = 0
    // starts at 20.
    float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + layout.Size.y * 0.5f : r.YMin() + layout.Size.y;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float lineWidth = layout.LineWidths[l];
        float px = column == 0 ? r.XMin() : column == 1 ? r.Center().x - lineWidth * 0.5f : r.XMax() - lineWidth;
        const float bottom = top - heights[l];
        for (std::size_t i = lines[l].Begin; i < lines[l].End; ++i) {
            // Breaks get no box, so positions in Glyphs can differ from element indices; each box
            // therefore carries its own index.
            if (elements[i].Type == TextElement::Kind::LineBreak) continue;
            layout.Glyphs.push_back(GlyphBox{static_cast<int>(i), static_cast<int>(l), Rect(px, bottom, advance[i], heights[l])});
            px += advance[i];
        }
        top = bottom;
    }
    return layout;
}

TextLayout TextLabel::Layout() const {
    const RectTransform* rt = GetRectTransform();
    return LayoutFor(rt ? rt->GetRect().Width : 0.0f);
}

// Tests the glyph boxes rather than one box around the link, so a link wrapped over two lines is
// hit only where its elements lie. On an edge shared by two linked glyphs the earlier one wins.
int TextLabel::FindIntersectingLink(Vector2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt || Links().empty()) return -1;
    Vector2 local;
    if (!rt->ScreenPointToLocal(screenPoint, local)) return -1;
    const TextLayout layout = Layout();
    const auto& elements = Parsed().Elements;
    for (const GlyphBox& g : layout.Glyphs) {
        const int link = elements[static_cast<std::size_t>(g.Element)].Link;
        if (link < 0) continue;
        const Rect& b = g.Box;
        if (local.x >= b.XMin() && local.x <= b.XMax() && local.y >= b.YMin() && local.y <= b.YMax()) return link;
    }
    return -1;
}

// Returns the id as its own string, which stays valid after the label is parsed again.
std::optional<std::string> TextLabel::LinkIdAt(Vector2 screenPoint) const {
    const int link = FindIntersectingLink(screenPoint);
    if (link < 0) return std::nullopt;
    return Links()[static_cast<std::size_t>(link)].Id;
}

// The width is that of the text without wrapping, the height that of the text wrapped at the
// current width. Text 100 wide in a rectangle 50 wide thus asks for a width of 100 but the height
// of its wrapped lines.
Vector2 TextLabel::PreferredSize() const {
    Parsed();  // brings parseCount_ up to date
    const RectTransform* rt = GetRectTransform();
    const float current = rt ? rt->GetRect().Width : 0.0f;
    const int metricsVersion = TextMetrics::Version();
    PreferredCache& c = preferred_;
    // The parse count covers text, font size, markup and sprite sets; wrapping, width and metrics
    // are compared separately because Parsed does not depend on them. Alignment is absent because
    // it moves lines without changing their size.
    if (c.Valid && c.Parse == parseCount_ && c.MetricsVersion == metricsVersion && c.Width == current &&
        c.Wrap == WordWrapping)
        return c.Size;
    const float width = LayoutFor(0.0f).Size.x;
    c.Size = Vector2(width, LayoutFor(current > 0.0f ? current : width).Size.y);
    c.Valid = true;
    c.Parse = parseCount_;
    c.MetricsVersion = metricsVersion;
    c.Width = current;
    c.Wrap = WordWrapping;
    return c.Size;
}

QUILLON_ENUM_NAMES(TextAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

void TextLabel::Reflect(Reflection<TextLabel>& r) {
    // Text is bound through its setter so that a change made by reflection also drops the cached
    // parse. The plain fields need no setter, as they are compared or read again on use.
    r.Base<Graphic>()
        .Property("Text", &TextLabel::Text, &TextLabel::SetText)
        .Field("FontSize", &TextLabel::FontSize)
        .Field("Alignment", &TextLabel::Alignment)
        .Field("RichText", &TextLabel::RichText)
        .Field("WordWrapping", &TextLabel::WordWrapping)
        .Field("SpriteSet", &TextLabel::SpriteSet)
        .Method("SetText", &TextLabel::SetText);
}

}  // namespace quillon::platform
