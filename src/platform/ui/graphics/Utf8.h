#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillon::platform::utf8 {

// Decodes the UTF-8 sequence at `i` and moves `i` past it. A broken sequence (a stray
// continuation byte, an unknown lead byte, a cut-off or interrupted sequence) gives nothing and
// moves `i` on by one byte only, so decoding picks up again at the next byte.
inline std::optional<char32_t> Decode(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return std::nullopt;
    }
    char32_t code = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b >> 6) != 0x2) {
            ++i;
            return std::nullopt;
        }
        code = (code << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return code;
}

}  // namespace quillon::platform::utf8
