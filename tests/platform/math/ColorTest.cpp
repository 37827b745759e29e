/*
 * Checks colour conversions: RGB to HSV and back, blending, and the step between float channels
 * and 8-bit ones. Hue is a fraction of a full turn, so 0 and 1 are both red. Range handling
 * differs by call, and the cases fix which calls clamp, which let values pass 1 and how fractions
 * become bytes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/math/Color.h"

using namespace quillon::platform;

TEST(ColorTest, HsvOfPrimaryColours) {
    struct Case {
        Color color;
        float h, s, v;
    };
    // For (1, 0, 0.5) red is the largest channel, so the hue is (0 - 0.5) / 1 / 6 = -1/12, which
    // wraps to 11/12. For (0.5, 0.25, 0) it is 0.25 / 0.5 / 6 = 1/12.
    const std::vector<Case> cases = {
        {Color::RED, 0, 1, 1},          {Color::GREEN, 1.0f / 3, 1, 1}, {Color::BLUE, 2.0f / 3, 1, 1},
        {Color::GRAY, 0, 0, 0.5f},      {Color::BLACK, 0, 0, 0},       {Color(1, 0, 0.5f), 11.0f / 12, 1, 1},
        {Color(0.5f, 0.25f, 0), 1.0f / 12, 1, 0.5f},
    };
    for (const auto& c : cases) {
        // No expected value is negative, so an output left unwritten fails the checks.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.color, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
}

TEST(ColorTest, HsvRoundTrip) {
    // The steps are exact in binary, so red and green do reach 1.0. Blue stops at 0.75.
    for (float r = 0; r <= 1.0f; r += 0.125f) {
        for (float g = 0; g <= 1.0f; g += 0.25f) {
            for (float b = 0; b <= 1.0f; b += 0.375f) {
                float h, s, v;
                Color::RGBToHSV(Color(r, g, b), h, s, v);
                const Color back = Color::HSVToRGB(h, s, v);
                EXPECT_NEAR(back.r, r, 1e-5f);
                EXPECT_NEAR(back.g, g, 1e-5f);
                EXPECT_NEAR(back.b, b, 1e-5f);
                EXPECT_EQ(back.a, 1.0f);
            }
        }
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::RED);  // hue wraps
    // The last argument set to true lets a brightness above 1 through; false cuts it to 1.
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f, true).r, 2.0f);
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f, false).r, 1.0f);
}

TEST(ColorTest, LerpAndEightBitChannels) {
    const Color mid = Color::Lerp(Color::BLACK, Color::WHITE, 0.5f);
    EXPECT_EQ(mid, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::BLACK, Color::WHITE, 3.0f), Color::WHITE);
    EXPECT_EQ(Color::LerpUnclamped(Color::CLEAR, Color::WHITE, 2.0f), Color(2, 2, 2, 2));
    // Channels are clamped first, so alpha 2.0 gives 255. 0.5 * 255 = 127.5 becomes 128, while 0.7
    // * 255, about 178.5, becomes 178, as rounding halves to even does.
    EXPECT_EQ(Color32::FromColor(Color(1, 0, 0.5f, 2.0f)), Color32(255, 0, 128, 255));
    EXPECT_EQ(Color32::FromColor(Color(-1, 0.2f, 0.7f, 1)), Color32(0, 51, 178, 255));
    EXPECT_EQ(Color32(255, 0, 51, 0).ToColor(), Color(1, 0, 0.2f, 0));
    // The byte blend drops the fraction: alpha 127.5 becomes 127, not 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f), Color32(100, 50, 25, 127));
    EXPECT_EQ(Color::RED.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_FLOAT_EQ(Color::WHITE.Grayscale(), 1.0f);
}

// A hue that is not a number (a division by zero upstream) reads as red, not as undefined maths.
TEST(ColorTest, HsvToRgbWithANonFiniteHueIsRed) {
    for (float h : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(Color::HSVToRGB(h, 1.0f, 1.0f), Color::RED) << h;
    }
}
