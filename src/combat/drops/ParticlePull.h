#pragma once

#include <array>

#include "platform/math/MathTypes.h"
#include "platform/particles/ParticleSystem.h"

namespace quillon {

// The pull of a particle cloud toward a point, shared by loot drops and plain particle lerpers.
// Each frame every live particle (up to MAX_PARTICLES) moves toward the point by a spherical
// interpolation of frame time x speed; the speed grows by (1 + acceleration x frame time) once per
// particle; particles within 1 unit fade their colour toward 0.
class ParticlePull {
public:
    static constexpr int MAX_PARTICLES = 45;
    static constexpr float FADE_DISTANCE = 1.0f;
    static constexpr float ARRIVAL_DISTANCE = 0.01f;

    // One frame of pull; true when a particle reached the point.
    bool Step(platform::ParticleSystem& ps, platform::Vector3 target, float dt, float& lerpSpeed, float acceleration);

private:
    std::array<platform::Particle, MAX_PARTICLES> buffer_{};
};

}  // namespace quillon
