/*
 * Turns label markup into a flat list of styled elements, a list of link spans and the plain
 * characters. One pass runs left to right: at a '<' the text up to the next '>' is tried as a tag,
 * and a tag that is understood changes the running style or adds a break or sprite. Otherwise the
 * '<' is read as an ordinary character. Each element copies the style in force when it is added,
 * so a tag affects what follows it. A tag handler that returns false must have left the style and
 * output untouched, because its text is then shown.
 */
#include "platform/ui/graphics/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/ui/graphics/Sprite.h"
#include "platform/ui/graphics/Utf8.h"

namespace quillon::platform {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which the
// bytes of non-ASCII UTF-8 become where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one matching pair of quotes. The size check keeps a lone quote, which is both front and
// back, from being treated as a pair.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

// HasValue tells a bare word from one with an empty value: in <sprite index=> the attribute has a
// value, in <sprite index> it has none.
struct Attribute {
    std::string Name;  // lower case
    std::string Value;
    bool HasValue = false;
};

// Splits a tag's inside into name[=value] pairs; values may be quoted and hold blanks.
bool SplitAttributes(std::string_view tag, std::vector<Attribute>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size()) break;
        std::size_t start = i;
        while (i < tag.size() && tag[i] != '=' && tag[i] != ' ') ++i;
        Attribute a;
        a.Name = Lower(tag.substr(start, i - start));
        // The name is empty when an '=' stands where a name should start, as in <=5>.
        if (a.Name.empty()) return false;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            a.HasValue = true;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                const char q = tag[i++];
                const std::size_t end = tag.find(q, i);
                // Run cuts a tag at its first '>', so a quoted value that holds one arrives here
                // without its closing quote and the tag is shown as text.
                if (end == std::string_view::npos) return false;
                a.Value = std::string(tag.substr(i, end - i));
                i = end + 1;
            } else {
                start = i;
                while (i < tag.size() && tag[i] != ' ') ++i;
                a.Value = std::string(tag.substr(start, i - start));
            }
        }
        out.push_back(std::move(a));
    }
    return !out.empty();
}

// Accepts a whole decimal number with an optional minus; from_chars takes no leading plus or blank
// and reports overflow. The check on p rejects trailing characters such as "3x", though out has
// been written by then.
bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Copies the text because strtof needs a terminating zero, which a view into a larger string does
// not have. The whole text must be consumed, so "12a" fails.
bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The style at the current position. The four counters are nesting depths, so in <b><b>x</b>y</b>
// both x and y are bold. Colours and sizes are stacks whose last entry applies, while alpha and
// link hold one value and do not nest.
struct Style {
    int Bold = 0;
    int Italic = 0;
    int Underline = 0;
    int Strike = 0;
    std::vector<Color> Colors;
    std::vector<float> Sizes;
    bool HasAlpha = false;
    float Alpha = 1.0f;
    int Link = -1;
};

// Serves a single Run, which moves the result out. It keeps a view of the text and a reference to
// the options, so both must outlive it.
class Parser {
public:
    Parser(std::string_view text, const RichTextOptions& options) : text_(text), options_(options) {}

    ParsedText Run() {
        std::size_t i = 0;
        while (i < text_.size()) {
            if (options_.RichText && text_[i] == '<') {
                const std::size_t close = text_.find('>', i + 1);
                // A '<' with no '>' after it falls through and is shown as a character.
                if (close != std::string_view::npos) {
                    const std::string_view inside = text_.substr(i + 1, close - i - 1);
                    // While noparse is on, the closing tag is the only one acted on; the rest stay
                    // visible as text.
                    const bool handled = noparse_ ? EndNoparse(inside) : Tag(inside);
                    if (handled) {
                        i = close + 1;
                        continue;
                    }
                }
            }
            const std::size_t start = i;
            // Decode moves i past what it read, and the loop relies on that to end, even on broken
            // bytes. The distance from start gives the raw bytes, so a broken sequence has the
            // replacement as its Code but its own bytes in Utf8 and Plain.
            const char32_t code = utf8::Decode(text_, i).value_or(U'\uFFFD');  // U+FFFD for broken bytes
            if (code == '\n') {
                AddBreak();
            } else {
                AddCharacter(code, text_.substr(start, i - start));
            }
        }
        CloseLink();
        return std::move(out_);
    }

private:
    // The innermost open size, or the label's own. Relative size tags build on this value, so they
    // add up when nested.
    float Size() const { return style_.Sizes.empty() ? options_.FontSize : style_.Sizes.back(); }

    TextElement Styled(TextElement::Kind kind) const {
        TextElement e;
        e.Type = kind;
        e.Bold = style_.Bold > 0;
        e.Italic = style_.Italic > 0;
        e.Underline = style_.Underline > 0;
        e.Strikethrough = style_.Strike > 0;
        e.FontSize = Size();
        if (!style_.Colors.empty()) {
            e.HasColor = true;
            e.Tint = style_.Colors.back();
        }
        // The alpha tag overrides the alpha of the colour whichever of the two tags came first.
        // HasColor is set even without a colour tag, so that the alpha is not lost.
        if (style_.HasAlpha) {
            if (!e.HasColor) e.Tint = Color::WHITE;
            e.HasColor = true;
            e.Tint.a = style_.Alpha;
        }
        e.Link = style_.Link;
        return e;
    }

    // Must update the link before appending, since the current element count is then the index of
    // the new element. With "ab" before a link around "cd", FirstElement becomes 2 and
    // ElementCount 2. Sprites and breaks are counted too but add nothing to the link's Text.
    void Push(TextElement e) {
        if (e.Link >= 0) {
            TextLink& link = out_.Links[static_cast<std::size_t>(e.Link)];
            if (link.ElementCount == 0) link.FirstElement = static_cast<int>(out_.Elements.size());
            ++link.ElementCount;
            if (e.Type == TextElement::Kind::Character) link.Text += e.Utf8;
        }
        out_.Elements.push_back(std::move(e));
    }

    void AddCharacter(char32_t code, std::string_view utf8) {
        TextElement e = Styled(TextElement::Kind::Character);
        e.Code = code;
        e.Utf8 = std::string(utf8);
        out_.Plain += e.Utf8;
        Push(std::move(e));
    }

    void AddBreak() {
        TextElement e = Styled(TextElement::Kind::LineBreak);
        e.Code = '\n';
        e.Utf8 = "\n";
        out_.Plain += "\n";
        Push(std::move(e));
    }

    void CloseLink() { style_.Link = -1; }

    bool EndNoparse(std::string_view inside) {
        if (Lower(inside) != "/noparse") return false;
        noparse_ = false;
        return true;
    }

    // Tags without a value are compared whole, so <b x> matches none of them and is shown as text.
    // Returning true means the tag is consumed and hidden, even when it changes nothing.
    bool Tag(std::string_view inside) {
        if (inside.empty()) return false;
        const std::string lower = Lower(inside);
        if (lower == "b") return ++style_.Bold, true;
        // Stopping at zero keeps a stray closing tag from cancelling a later opening one.
        if (lower == "/b") return style_.Bold = std::max(0, style_.Bold - 1), true;
        if (lower == "i") return ++style_.Italic, true;
        if (lower == "/i") return style_.Italic = std::max(0, style_.Italic - 1), true;
        if (lower == "u") return ++style_.Underline, true;
        if (lower == "/u") return style_.Underline = std::max(0, style_.Underline - 1), true;
        if (lower == "s") return ++style_.Strike, true;
        if (lower == "/s") return style_.Strike = std::max(0, style_.Strike - 1), true;
        if (lower == "br") return AddBreak(), true;
        if (lower == "noparse") return noparse_ = true, true;
        if (lower == "/color") {
            if (!style_.Colors.empty()) style_.Colors.pop_back();
            return true;
        }
        if (lower == "/size") {
            if (!style_.Sizes.empty()) style_.Sizes.pop_back();
            return true;
        }
        if (lower == "/alpha") return style_.HasAlpha = false, true;
        if (lower == "/link") return CloseLink(), true;
        // Splits the original text and not the lowered copy, because link ids and sprite names
        // keep their case.
        if (!SplitAttributes(inside, attrs_)) return false;
        const Attribute& head = attrs_.front();
        if (head.Name == "color") return attrs_.size() == 1 && head.HasValue && ColorTag(head.Value);
        if (head.Name == "alpha") return attrs_.size() == 1 && head.HasValue && AlphaTag(head.Value);
        if (head.Name == "size") return attrs_.size() == 1 && head.HasValue && SizeTag(head.Value);
        if (head.Name == "link") return attrs_.size() == 1 && head.HasValue && LinkTag(head.Value);
        if (head.Name == "sprite") return SpriteTag();
        return false;
    }

    bool ColorTag(const std::string& value) {
        Color c;
        if (!RichText::ParseColor(value, c)) return false;
        style_.Colors.push_back(c);
        return true;
    }

    // Takes '#' and exactly two hex digits: "#80" gives 8 * 16 + 0 = 128, and 128 / 255 is about
    // 0.5.
    bool AlphaTag(const std::string& value) {
        if (value.size() != 3 || value[0] != '#') return false;
        const int hi = HexDigit(value[1]);
        const int lo = HexDigit(value[2]);
        if (hi < 0 || lo < 0) return false;
        style_.HasAlpha = true;
        style_.Alpha = static_cast<float>(hi * 16 + lo) / 255.0f;
        return true;
    }

    // With a label size of 36, "150%" gives 54; the percentage is of the label's size, not of an
    // enclosing tag. Inside <size=20>, "+4" gives 24 and "-4" gives 16, while "30" or "30px" gives
    // 30 anywhere.
    bool SizeTag(const std::string& value) {
        float size = 0.0f;
        if (!value.empty() && value.back() == '%') {
            float percent;
            if (!ParseFloat(std::string_view(value).substr(0, value.size() - 1), percent)) return false;
            size = options_.FontSize * percent / 100.0f;
        } else {
            std::string_view v(value);
            if (v.size() > 2 && v.substr(v.size() - 2) == "px") v = v.substr(0, v.size() - 2);
            const bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
            float n;
            // A minus stays in the number so that the addition below subtracts; a plus is dropped,
            // which leaves a lone "+" empty and refused.
            if (!ParseFloat(relative && v[0] == '+' ? v.substr(1) : v, n)) return false;
            size = relative ? Size() + n : n;
        }
        // Written as a negated comparison so that NaN, which strtof can return, is refused along
        // with negative sizes.
        if (!(size >= 0.0f)) return false;
        style_.Sizes.push_back(size);
        return true;
    }

    // Opening a link ends the one before it, so the elements of a link are always contiguous and
    // FirstElement with ElementCount describes them fully. FirstElement is set here as well, so
    // that an empty link still has a position.
    bool LinkTag(const std::string& value) {
        CloseLink();
        TextLink link;
        link.Id = value;
        link.FirstElement = static_cast<int>(out_.Elements.size());
        out_.Links.push_back(std::move(link));
        style_.Link = static_cast<int>(out_.Links.size()) - 1;
        return true;
    }

    // Checks everything before adding an element, so each failure leaves the output as it was and
    // the tag appears as text. When both a name and an index are given, the name decides.
    bool SpriteTag() {
        std::string set;
        std::string name;
        int index = -1;
        bool hasName = false;
        bool hasIndex = false;
        for (std::size_t k = 0; k < attrs_.size(); ++k) {
            const Attribute& a = attrs_[k];
            if (k == 0) {
                if (!a.HasValue) continue;
                // <sprite=N> is an index in the default set; <sprite="Set" ...> names the set.
                int n;
                // Quotes were already removed by SplitAttributes, so <sprite="3"> is read as index
                // 3 and not as a set called 3.
                if (ParseInt(a.Value, n)) {
                    index = n;
                    hasIndex = true;
                } else {
                    set = a.Value;
                }
            } else if (a.Name == "name" && a.HasValue) {
                name = a.Value;
                hasName = true;
            } else if (a.Name == "index" && a.HasValue) {
                if (!ParseInt(a.Value, index)) return false;
                hasIndex = true;
            } else if (a.Name == "tint" || a.Name == "color" || a.Name == "anim") {
                continue;  // drawing hints for the front end
            } else {
                return false;
            }
        }
        if (!hasName && !hasIndex) return false;
        if (!options_.Sprites) return false;
        SpriteAtlasPtr atlas;
        // A set named in the tag comes first, then the one from the options, then the library's
        // default. A named set that is not found fails the tag and does not fall back to the next
        // choice.
        if (!set.empty()) {
            atlas = options_.Sprites->Find(set);
        } else if (!options_.DefaultSpriteSet.empty()) {
            atlas = options_.Sprites->Find(options_.DefaultSpriteSet);
        } else {
            atlas = options_.Sprites->Default();
        }
        if (!atlas) return false;
        SpritePtr sprite = hasName ? atlas->Find(name) : atlas->At(index);
        if (!sprite) return false;
        TextElement e = Styled(TextElement::Kind::Sprite);
        e.SpriteImage = sprite;
        e.SpriteSet = atlas->Name();
        // Stores the position even when the sprite was found by name, so that both forms of the
        // tag give the same index.
        e.SpriteIndex = hasName ? atlas->IndexOf(name) : index;
        Push(std::move(e));
        return true;
    }

    std::string_view text_;
    const RichTextOptions& options_;
    ParsedText out_;
    Style style_;
    bool noparse_ = false;
    std::vector<Attribute> attrs_;
};

}  // namespace

// Writes out only on success, so a caller's colour survives a refused value. Colour names match in
// any case.
bool RichText::ParseColor(std::string_view raw, Color& out) {
    const std::string_view value = Unquote(raw);
    if (value.empty()) return false;
    if (value[0] == '#') {
        const std::string_view hex = value.substr(1);
        // Every digit is checked first, so channel below can use HexDigit without handling -1.
        for (char c : hex) {
            if (HexDigit(c) < 0) return false;
        }
        // A single digit is repeated to fill the channel: 8 * 17 = 136, the same as "88", and F *
        // 17 = 255.
        auto channel = [&](std::size_t at, std::size_t width) {
            if (width == 1) return static_cast<float>(HexDigit(hex[at]) * 17) / 255.0f;
            return static_cast<float>(HexDigit(hex[at]) * 16 + HexDigit(hex[at + 1])) / 255.0f;
        };
        if (hex.size() == 3 || hex.size() == 4) {
            out = Color(channel(0, 1), channel(1, 1), channel(2, 1), hex.size() == 4 ? channel(3, 1) : 1.0f);
            return true;
        }
        if (hex.size() == 6 || hex.size() == 8) {
            out = Color(channel(0, 2), channel(2, 2), channel(4, 2), hex.size() == 8 ? channel(6, 2) : 1.0f);
            return true;
        }
        // Any other number of digits is refused, including none after the '#'.
        return false;
    }
    const std::string name = Lower(value);
    struct Named {
        const char* Name;
        Color Value;
    };
    static const Named NAMED[] = {
        {"black", Color(0, 0, 0)},
        {"blue", Color(0, 0, 1)},
        {"green", Color(0, 1, 0)},
        {"orange", Color(1, 128.0f / 255.0f, 0)},
        {"purple", Color(160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f)},
        {"red", Color(1, 0, 0)},
        {"white", Color(1, 1, 1)},
        {"yellow", Color(1, 1, 0)},
    };
    for (const auto& n : NAMED) {
        if (name == n.Name) {
            out = n.Value;
            return true;
        }
    }
    return false;
}

// The result holds its own copies of the characters, so the text and options need to live only for
// this call.
ParsedText RichText::Parse(std::string_view text, const RichTextOptions& options) {
    return Parser(text, options).Run();
}

}  // namespace quillon::platform
