/*
 * Supplies a table of awkward JSON texts, each with the verdict expected from the reader, for
 * tests that feed them in as stored values or content. The deep, long and unclosed texts are
 * generated when the table is built, and two of them are sized from the nesting limit the caller
 * passes in. That limit must be the reader's own, or the verdicts at the boundary will not hold.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillon::testing {

// Texts a stored value or a content file may hold after a bad write, a broken tool or a
// tampered file. `Parses` says whether the JSON reader accepts the text as a value.
struct HostileText {
    // Points at the literal without owning it, so give it text that lives as long as the program.
    const char* Name;
    std::string Text;
    bool Parses;
};

// Puts `inner` inside `levels` pairs of `open` and `close`: three levels of brackets around
// nothing give [[[]]]. It loops rather than recursing, so depth costs no stack here.
inline std::string Nested(std::size_t levels, const std::string& open, const std::string& inner,
                          const std::string& close) {
    std::string text;
    text.reserve(levels * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < levels; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < levels; ++i) text += close;
    return text;
}

// `maxDepth` is the reader's nesting limit.
inline std::vector<HostileText> HostileTexts(std::size_t maxDepth) {
    using namespace std::string_literals;
    // The `s` suffix keeps the bytes after an embedded NUL; a plain literal would be cut there and
    // test something else. With a limit of 2, [[true]] is accepted and [[[]]] refused.
    return {
        {"DeepArrays", Nested(100'000, "[", "", "]"), false},
        {"DeepObjects", Nested(100'000, "{\"a\":", "1", "}"), false},
        {"DeepUnclosed", std::string(100'000, '['), false},
        {"OneLevelTooDeep", Nested(maxDepth + 1, "[", "", "]"), false},
        {"DeepestAllowed", Nested(maxDepth, "[", "true", "]"), true},
        {"BracketsInsideAString", "[\"" + std::string(100'000, '[') + "\"]", true},
        {"NumberBeyondDouble", "1e400", false},
        {"NegativeBeyondDouble", "[true, -1e999]", false},
        {"NumberBeyondFloat", "[1e300]", true},
        {"LongInteger", "123456789012345678901234567890", true},
        {"TrailingText", "[true] x", false},
        {"TrailingValue", "{} {}", false},
        {"TrailingNul", "[true]\0"s, false},
        {"NulThenMore", "[true]\0[false]"s, false},
        {"NulInsideAString", "[\"a\0b\"]"s, false},
        {"Empty", "", false},
        {"WhiteSpaceOnly", " \n\t ", false},
        {"WrongKindObject", "{\"a\": 1}", true},
        {"WrongKindText", "\"true\"", true},
        {"WrongKindNumbers", "[1, 2]", true},
        {"Null", "null", true},
        {"InvalidUtf8", "[\"\xff\xfe\"]", false},
        {"LoneSurrogate", "[\"\\ud800\"]", false},
        {"EnormousText", "[\"" + std::string(4'000'000, 'a') + "\"]", true},
        {"EnormousList", [] {
             // The comma goes before each item but the first, so the list has no trailing comma.
             std::string text = "[";
             for (int i = 0; i < 200'000; ++i) text += i ? ",true" : "true";
             return text + "]";
         }(), true},
    };
}

}  // namespace quillon::testing
