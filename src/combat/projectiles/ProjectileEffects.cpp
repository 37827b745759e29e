/*
 * Spawns an effect copy, starts it and schedules its removal in the same call, so callers have no
 * cleanup to do and must not hold the returned pointer beyond the effect's duration.
 */
#include "combat/projectiles/ProjectileEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleSystem.h"

namespace quillon {

platform::GameObject* ProjectileEffects::Play(const platform::Template* effect, const platform::Vector3& position,
                                              const platform::Quaternion& rotation, bool withRootAudio) {
    if (!effect) return nullptr;
    platform::GameObject* copy = platform::Instantiate(*effect, position, rotation);
    if (!copy) return nullptr;
    platform::ParticleSystem* system = copy->GetComponent<platform::ParticleSystem>();
    if (system) {
        system->Play();
        if (withRootAudio) {
            if (auto* audio = copy->GetComponent<platform::AudioSource>()) audio->PlayOneShot(audio->Clip());
        }
    } else if (!copy->Children().empty()) {
        // Only the first child is tried, and root audio is not played on this branch.
        system = copy->Children().front()->GetComponent<platform::ParticleSystem>();
        if (system) system->Play();
    }
    // With no particle system found the delay is 0.
    platform::Destroy(copy, system ? system->Main().Duration : 0.0f);
    return copy;
}

}  // namespace quillon
