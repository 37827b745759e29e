/*
 * Moves a particle cloud one frame toward a target: particles are copied into buffer_, moved and
 * faded there, then written back. The caller owns lerpSpeed and must pass the same variable each
 * frame, since its growth carries over.
 */
#include "combat/drops/ParticlePull.h"

#include <cmath>
#include <span>

#include "platform/math/Mathf.h"
#include "platform/math/VectorMath.h"

namespace quillon {

namespace {
std::uint8_t Fade(std::uint8_t channel, float t) {
    const float value = static_cast<float>(channel) * (1.0f - t);
    return static_cast<std::uint8_t>(std::lround(value));
}
}  // namespace

bool ParticlePull::Step(platform::ParticleSystem& ps, platform::Vector3 target, float dt, float& lerpSpeed, float acceleration) {
    const int count = ps.GetParticles(std::span<platform::Particle>(buffer_));
    bool arrived = false;
    for (int i = 0; i < count; ++i) {
        platform::Particle& p = buffer_[static_cast<std::size_t>(i)];
        p.Position = platform::VectorMath::Slerp(p.Position, target, dt * lerpSpeed);
        // Growth compounds per particle, so bigger clouds speed up faster and later particles move
        // faster within the frame: with acceleration 0.1, dt 0.02 and 45 particles the speed gains
        // about 9% a frame.
        lerpSpeed *= 1.0f + acceleration * dt;
        const float distance = platform::VectorMath::Distance(p.Position, target);
        if (distance < FADE_DISTANCE) {
            const float t = platform::Mathf::Clamp01(dt * lerpSpeed);
            p.StartColor = platform::Color32(Fade(p.StartColor.r, t), Fade(p.StartColor.g, t), Fade(p.StartColor.b, t),
                                             Fade(p.StartColor.a, t));
        }
        if (distance < ARRIVAL_DISTANCE) arrived = true;
    }
    ps.SetParticles(std::span<const platform::Particle>(buffer_.data(), static_cast<std::size_t>(count)), count);
    return arrived;
}

}  // namespace quillon
