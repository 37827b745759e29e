#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"

namespace quillon::testing {

// A box of engine screen pixels (origin bottom left), right and top exclusive.
struct ScreenBox {
    float Left, Bottom, Right, Top;
};

// "#RRGGBB" or "#RRGGBBAA" as a colour.
inline platform::Color Hex(const std::string& text) {
    auto part = [&](std::size_t at) { return std::strtol(text.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
    return platform::Color(part(1), part(3), part(5), text.size() >= 9 ? part(7) : 1.0f);
}

// The colour of a surface pixel at an engine screen point (origin bottom left).
inline platform::Color PixelAt(SDL_Surface* s, platform::Vector2 p) {
    const int x = static_cast<int>(p.x);
    const int y = s->h - 1 - static_cast<int>(p.y);
    Uint32 value = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return platform::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

// Whether `c` is `expected` lit somewhere between `darkest` and full.
inline bool IsShadeOf(platform::Color c, platform::Color expected, float darkest = 0.45f) {
    const float k = expected.r >= expected.g && expected.r >= expected.b ? c.r / expected.r
                    : expected.g >= expected.b                           ? c.g / expected.g
                                                                         : c.b / expected.b;
    const float tolerance = 0.05f;
    return k >= darkest && k <= 1.0f + tolerance && std::abs(c.r - expected.r * k) < tolerance &&
           std::abs(c.g - expected.g * k) < tolerance && std::abs(c.b - expected.b * k) < tolerance;
}

inline ::testing::AssertionResult ShadeOf(platform::Color c, platform::Color expected, float darkest = 0.45f) {
    if (IsShadeOf(c, expected, darkest)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.ToString() << " is no shade of " << expected.ToString();
}

// How many pixels inside `box` (clipped to the picture) are a shade of `expected`.
inline int CountShade(SDL_Surface* s, const ScreenBox& box, platform::Color expected, float darkest = 0.9f) {
    int count = 0;
    const int left = std::max(0, static_cast<int>(box.Left));
    const int right = std::min(s->w, static_cast<int>(box.Right));
    const int bottom = std::max(0, static_cast<int>(box.Bottom));
    const int top = std::min(s->h, static_cast<int>(box.Top));
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) {
            if (IsShadeOf(PixelAt(s, {x + 0.5f, y + 0.5f}), expected, darkest)) ++count;
        }
    }
    return count;
}

// How many different colours the pixels inside `box` (clipped to the picture) hold, looking at
// every `step`-th pixel of every `step`-th row (counted to `enough`).
inline int DistinctColours(SDL_Surface* s, const ScreenBox& box, int enough = 64, int step = 1) {
    std::set<std::uint32_t> seen;
    const int left = std::max(0, static_cast<int>(box.Left));
    const int right = std::min(s->w, static_cast<int>(box.Right));
    const int bottom = std::max(0, static_cast<int>(box.Bottom));
    const int top = std::min(s->h, static_cast<int>(box.Top));
    for (int y = bottom; y < top; y += step) {
        for (int x = left; x < right; x += step) {
            const platform::Color c = PixelAt(s, {x + 0.5f, y + 0.5f});
            seen.insert((static_cast<std::uint32_t>(c.r * 255) << 16) | (static_cast<std::uint32_t>(c.g * 255) << 8) |
                        static_cast<std::uint32_t>(c.b * 255));
            if (static_cast<int>(seen.size()) >= enough) return enough;
        }
    }
    return static_cast<int>(seen.size());
}

// How many different colours the picture holds (counted to `enough`).
inline int DistinctColours(SDL_Surface* s, int enough = 64) {
    return DistinctColours(s, ScreenBox{0.0f, 0.0f, static_cast<float>(s->w), static_cast<float>(s->h)}, enough, 3);
}

}  // namespace quillon::testing
