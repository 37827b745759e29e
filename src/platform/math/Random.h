#pragma once

#include <cstdint>

#include "platform/math/MathTypes.h"

namespace quillon::platform {

// The generator's whole state; save it and set it back to replay the same draws.
struct RandomState {
    uint32_t S0 = 0;
    uint32_t S1 = 0;
    uint32_t S2 = 0;
    uint32_t S3 = 0;

    friend bool operator==(const RandomState&, const RandomState&) = default;
};

// The engine's one global random generator (xorshift128). It starts from a clock seed; after
// InitState(seed) every later draw, by anyone, follows from that seed until it is seeded again.
// Main thread only.
class Random {
public:
    Random() = delete;

    // A value in [0, 1]; both ends are possible.
    static float Value();
    // An integer in [a, b): b is excluded; a when a == b; for a > b a value in (b, a].
    static int Range(int a, int b);
    // A real number between a and b, both ends included (either order).
    static float Range(float a, float b);
    // A point inside or on the unit circle, uniform over its area.
    static Vector2 InsideUnitCircle();
    // A point inside or on the unit sphere, uniform over its volume.
    static Vector3 InsideUnitSphere();
    // A point on the unit sphere, uniform over its surface.
    static Vector3 OnUnitSphere();
    // A uniformly distributed rotation.
    static Quaternion Rotation();

    static void InitState(int seed);
    static RandomState State();
    // An all-zero state (a generator that would only return zeros) is replaced by the state of seed 0.
    static void SetState(const RandomState& state);

    // The next raw 32-bit draw.
    static uint32_t NextUInt();
};

}  // namespace quillon::platform
