/*
 * Converts colours between float channels, hue-saturation-value and 8-bit channels, and blends
 * them. Float blending and HSV conversion can carry values above 1, while the way to Color32
 * clamps to the byte range. The two HSV functions use the same six hue sectors, so a change to the
 * sector layout must be made in both.
 */
#include "platform/math/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/text/TextFormat.h"

namespace quillon::platform {

// These have constant arguments and a constexpr constructor, so they are ready before dynamic
// initialisers in other files run.
const Color Color::RED{1, 0, 0, 1};
const Color Color::GREEN{0, 1, 0, 1};
const Color Color::BLUE{0, 0, 1, 1};
const Color Color::WHITE{1, 1, 1, 1};
const Color Color::BLACK{0, 0, 0, 1};
const Color Color::YELLOW{1, 0.92156863f, 0.015686275f, 1};
const Color Color::CYAN{0, 1, 1, 1};
const Color Color::MAGENTA{1, 0, 1, 1};
const Color Color::GRAY{0.5f, 0.5f, 0.5f, 1};
const Color Color::GREY{0.5f, 0.5f, 0.5f, 1};
const Color Color::CLEAR{0, 0, 0, 0};

Color Color::Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(Color from, Color to, float t) {
    return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t);
}

void Color::RGBToHSV(Color color, float& h, float& s, float& v) {
    const float maxC = std::max({color.r, color.g, color.b});
    const float minC = std::min({color.r, color.g, color.b});
    const float delta = maxC - minC;
    v = maxC;
    // Black and greys have no hue. Leaving here also avoids dividing by a zero maxC or delta.
    if (maxC <= 0.0f || delta <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxC;
    float hue = 0.0f;
    // The largest channel picks the base sector (0, 2 or 4) and the other two shift it by up to
    // one. For (1, 0, 0.5) the hue is -0.5, then -0.083 after the division by 6, and wraps to
    // 0.917.
    if (color.r == maxC) {
        hue = (color.g - color.b) / delta;
    } else if (color.g == maxC) {
        hue = 2.0f + (color.b - color.r) / delta;
    } else {
        hue = 4.0f + (color.r - color.g) / delta;
    }
    hue /= 6.0f;
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result(v, v, v, 1.0f);
    if (s > 0.0f) {
        if (!std::isfinite(h)) h = 0.0f;  // keeps the sector below a defined conversion
        const float scaled = (h - std::floor(h)) * 6.0f;
        // A tiny negative h can round to a full turn, giving scaled = 6; the remainder brings that
        // back to sector 0.
        const int sector = static_cast<int>(std::floor(scaled)) % 6;
        const float f = scaled - std::floor(scaled);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        // In each sector one channel stays at v, one at p, and the third rises (t) or falls (q).
        // With h = 0.5, s = 1, v = 1 the sector is 3 and f is 0, which gives (0, 1, 1).
        switch (sector) {
            case 0: result = Color(v, t, p); break;
            case 1: result = Color(q, v, p); break;
            case 2: result = Color(p, v, t); break;
            case 3: result = Color(p, q, v); break;
            case 4: result = Color(t, p, v); break;
            default: result = Color(v, p, q); break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

float Color::Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

float Color::MaxColorComponent() const { return std::max({r, g, b}); }

std::string Color::ToString() const { return Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a); }

Color32 Color32::FromColor(Color color) {
    auto channel = [](float value) {
        // NaN would pass through Clamp01, since both its comparisons fail, so it becomes 0 first.
        // 0.5 scales to 127.5 and rounds to the even 128.
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(std::isnan(value) ? 0.0f : value) * 255.0f));
    };
    return Color32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

Color Color32::ToColor() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

Color32 Color32::Lerp(Color32 from, Color32 to, float t) {
    t = Mathf::Clamp01(t);
    auto channel = [t](uint8_t x, uint8_t y) {
        // The cast truncates, unlike FromColor: halfway from 0 to 255 is 127.
        return static_cast<uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t);
    };
    return Color32(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a));
}

}  // namespace quillon::platform
