#pragma once

// Colours as linear floats (r, g, b, a in [0, 1] for ordinary colours; HDR values may exceed 1)
// and as 8-bit channels (Color32).

#include <cstdint>
#include <string>

#include "platform/math/MathTypes.h"

namespace quillon::platform {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static const Color RED;
    static const Color GREEN;
    static const Color BLUE;
    static const Color WHITE;
    static const Color BLACK;
    static const Color YELLOW;
    static const Color CYAN;
    static const Color MAGENTA;
    static const Color GRAY;  // (0.5, 0.5, 0.5)
    static const Color GREY;
    static const Color CLEAR;  // (0, 0, 0, 0)

    static Color Lerp(Color from, Color to, float t);  // t clamped to [0, 1]
    static Color LerpUnclamped(Color from, Color to, float t);

    // Hue, saturation and value in [0, 1] (hue 0 is red, 1/3 green, 2/3 blue).
    static void RGBToHSV(Color color, float& h, float& s, float& v);
    // Alpha 1. With hdr false the channels are clamped to [0, 1]; with hdr a value above 1 scales them.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // Perceived brightness (0.299 r + 0.587 g + 0.114 b).
    float Grayscale() const;
    float MaxColorComponent() const;
    Vector4 ToVector4() const { return Vector4(r, g, b, a); }
    static Color FromVector4(Vector4 v) { return Color(v.x, v.y, v.z, v.w); }
    // "RGBA(1.000, 0.000, 0.000, 1.000)", for logs.
    std::string ToString() const;

    friend bool operator==(const Color&, const Color&) = default;
    friend Color operator+(Color x, Color y) { return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
    friend Color operator-(Color x, Color y) { return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
    friend Color operator*(Color x, Color y) { return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
    friend Color operator*(Color x, float k) { return Color(x.r * k, x.g * k, x.b * k, x.a * k); }
    friend Color operator*(float k, Color x) { return x * k; }
    friend Color operator/(Color x, float k) { return Color(x.r / k, x.g / k, x.b / k, x.a / k); }
};

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    // Each channel clamped to [0, 1] and rounded to the nearest of 0..255.
    static Color32 FromColor(Color color);
    Color ToColor() const;
    static Color32 Lerp(Color32 from, Color32 to, float t);

    friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace quillon::platform
