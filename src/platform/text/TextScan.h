#pragma once

#include <cstddef>
#include <string_view>

namespace quillon::platform {

// White space as the text parsers of the engine see it (ASCII only, independent of the locale).
inline bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// `text` without leading and trailing white space.
inline std::string_view TrimAsciiSpace(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsAsciiSpace(text[begin])) ++begin;
    while (end > begin && IsAsciiSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace quillon::platform
