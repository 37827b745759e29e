#pragma once

#include <cstdint>

namespace quillon::platform {

// A generator object of its own, for picks that must not touch the global Random: seeded with a
// given number (the same seed gives the same draws) or from the clock. Two clock-seeded generators
// made in the same instant still differ. Not shared between threads.
class SeededRandom {
public:
    SeededRandom();                   // from the clock
    explicit SeededRandom(int seed);  // reproducible

    // An integer in [0, 2147483647).
    int Next();
    // An integer in [0, maxValue); 0 when maxValue is 0. A negative maxValue is a programming error.
    int Next(int maxValue);
    // An integer in [minValue, maxValue); minValue when they are equal. minValue > maxValue is a
    // programming error.
    int Next(int minValue, int maxValue);
    // A real number in [0, 1).
    double NextDouble();
    // A real number in [0, 1).
    float NextFloat();

    uint64_t NextUInt64();

private:
    void Seed(uint64_t seed);
    // Uniform in [0, bound) without modulo bias; bound > 0.
    uint64_t Below(uint64_t bound);

    uint64_t state_[4] = {};
};

}  // namespace quillon::platform
