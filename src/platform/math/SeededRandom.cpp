/*
 * Gives each object its own four-word state, filled from one 64-bit seed and advanced by
 * NextUInt64. Bounded integers go through Below, which may use more than one raw draw, while
 * NextDouble and NextFloat use exactly one.
 */
#include "platform/math/SeededRandom.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace quillon::platform {
namespace {

// Advances x through the reference, so successive calls in Seed mix different inputs. The mixing
// is one-to-one, so the four words differ and cannot all be zero, a state xoshiro would never
// leave.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t ClockSeed() {
    static std::atomic<uint64_t> counter{0};
    const auto now = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // The counter separates seeds taken at the same clock reading. Relaxed order is enough because
    // only the uniqueness of each count matters.
    return now ^ (counter.fetch_add(1, std::memory_order_relaxed) * 0xD1B54A32D192ED03ull);
}

}  // namespace

SeededRandom::SeededRandom() { Seed(ClockSeed()); }

SeededRandom::SeededRandom(int seed) { Seed(static_cast<uint64_t>(static_cast<int64_t>(seed))); }

void SeededRandom::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (uint64_t& word : state_) word = SplitMix(x);
}

uint64_t SeededRandom::NextUInt64() {  // xoshiro256**
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

uint64_t SeededRandom::Below(uint64_t bound) {
    // The limit is a multiple of bound, so every remainder is equally likely below it. For bound
    // 10 it ends in 610 while the maximum ends in 615, so the top six values are drawn again.
    const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % bound;
    uint64_t draw = 0;
    do {
        draw = NextUInt64();
    } while (draw >= limit);
    return draw % bound;
}

int SeededRandom::Next() { return static_cast<int>(Below(static_cast<uint64_t>(std::numeric_limits<int>::max()))); }

int SeededRandom::Next(int maxValue) {
    if (maxValue < 0) throw std::out_of_range("SeededRandom::Next: maxValue is negative");
    if (maxValue == 0) return 0;
    return static_cast<int>(Below(static_cast<uint64_t>(maxValue)));
}

int SeededRandom::Next(int minValue, int maxValue) {
    if (minValue > maxValue) throw std::out_of_range("SeededRandom::Next: minValue is above maxValue");
    if (minValue == maxValue) return minValue;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxValue) - minValue);
    return static_cast<int>(static_cast<int64_t>(minValue) + static_cast<int64_t>(Below(span)));
}

// Keeps the top 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53 and
// rounding can't reach 1.
double SeededRandom::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

float SeededRandom::NextFloat() { return static_cast<float>(NextUInt64() >> 40) * 0x1.0p-24f; }

}  // namespace quillon::platform
