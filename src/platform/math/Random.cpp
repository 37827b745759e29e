/*
 * Draws every random number from a single process-wide state and shapes the raw 32-bit results
 * into integers, floats, points and rotations. All draws pass through NextUInt, so callers share
 * one sequence. Value takes one draw, InsideUnitCircle and OnUnitSphere two, InsideUnitSphere and
 * Rotation three. Changing how many draws a method takes, or their order, changes all that follows
 * from a given seed.
 */
#include "platform/math/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace quillon::platform {
namespace {

constexpr uint32_t SEED_MULTIPLIER = 1812433253u;
constexpr uint32_t VALUE_MASK = 0x7FFFFFu;  // 23 bits: Value() = k / VALUE_MASK reaches 0 and 1

RandomState StateFromSeed(uint32_t seed) {
    RandomState s;
    s.S0 = seed;
    // The + 1u keeps the state from being all zero: seed 0 gives S0 = 0 but S1 = 1.
    s.S1 = s.S0 * SEED_MULTIPLIER + 1u;
    s.S2 = s.S1 * SEED_MULTIPLIER + 1u;
    s.S3 = s.S2 * SEED_MULTIPLIER + 1u;
    return s;
}

RandomState& GlobalState() {
    static RandomState state = StateFromSeed(static_cast<uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return state;
}

}  // namespace

uint32_t Random::NextUInt() {
    RandomState& s = GlobalState();
    uint32_t t = s.S0 ^ (s.S0 << 11);
    s.S0 = s.S1;
    s.S1 = s.S2;
    s.S2 = s.S3;
    s.S3 = s.S3 ^ (s.S3 >> 19) ^ t ^ (t >> 8);
    return s.S3;
}

float Random::Value() {
    return static_cast<float>(NextUInt() & VALUE_MASK) / static_cast<float>(VALUE_MASK);
}

int Random::Range(int a, int b) {
    // Returns before drawing, which avoids % 0 below and leaves the shared sequence where it was.
    if (a == b) return a;
    const uint32_t draw = NextUInt();
    if (a < b) {
        // Subtracting in 64 bits avoids int overflow; the widest span, 4294967295, still fits
        // uint32_t.
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(static_cast<int64_t>(a) + draw % span);
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(a) - b);
    // Counts down from a, so Range(5, 2) has span 3 and gives 5, 4 or 3.
    return static_cast<int>(static_cast<int64_t>(a) - draw % span);
}

float Random::Range(float a, float b) {
    const float t = Value();
    const float value = a * (1.0f - t) + b * t;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

Vector2 Random::InsideUnitCircle() {
    const float angle = Value() * 2.0f * std::numbers::pi_v<float>;
    // Area grows with the square of the radius, so the root evens it out: 0.25 gives radius 0.5,
    // which encloses a quarter of the disc.
    const float radius = std::sqrt(Value());
    return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

Vector3 Random::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * 2.0f * std::numbers::pi_v<float>;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(ring * std::cos(angle), ring * std::sin(angle), z);
}

Vector3 Random::InsideUnitSphere() {
    const Vector3 direction = OnUnitSphere();
    // Volume grows with the cube of the radius, hence the cube root: 0.125 gives 0.5.
    return direction * std::cbrt(Value());
}

Quaternion Random::Rotation() {
    // Shoemake's method: three uniform numbers give a uniform unit quaternion.
    const float u1 = Value();
    const float u2 = Value() * 2.0f * std::numbers::pi_v<float>;
    const float u3 = Value() * 2.0f * std::numbers::pi_v<float>;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

void Random::InitState(int seed) { GlobalState() = StateFromSeed(static_cast<uint32_t>(seed)); }

RandomState Random::State() { return GlobalState(); }

void Random::SetState(const RandomState& state) {
    if (state == RandomState{}) {
        GlobalState() = StateFromSeed(0);
        return;
    }
    GlobalState() = state;
}

}  // namespace quillon::platform
