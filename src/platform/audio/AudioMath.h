#pragma once

#include <cmath>

namespace quillon::platform {

// Conversions between linear gain (0 to 1) and decibels, with -80 dB standing for silence.
struct AudioMath {
    static constexpr float MIN_DECIBEL = -80.0f;

    static float LinearToDecibel(float linear) {
        if (!(linear > 0.0001f)) return MIN_DECIBEL;
        const float db = 20.0f * std::log10(linear);
        return db < MIN_DECIBEL ? MIN_DECIBEL : db;
    }
    static float DecibelToLinear(float decibel) {
        if (!(decibel > MIN_DECIBEL)) return 0.0f;
        return std::pow(10.0f, decibel / 20.0f);
    }
};

}  // namespace quillon::platform
