#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/abilities/UpgradeableAttack.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Template.h"
#include "platform/loop/Routine.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "shared/IActivatable.h"

namespace quillon {

// A mover that leaves the hero's pivot, runs toward the target for spawnDuration seconds and
// drops a damaging crater every spawnRate units, then comes home to the pivot.
//
// With no target (or no targeter) an activation does nothing: the mover keeps its place and
// facing. Activating it during a run starts the run over from the pivot. When the pivot is gone
// by the end of a run (the hero left), the mover removes itself instead of staying behind.
// Upgrades: "aoe" grows the craters and their scatter, damage upgrades go to each new crater;
// Reset takes both back.
class GroundBreak : public UpgradeableAttack, public IActivatable {
    QUILLON_COMPONENT(GroundBreak)

public:
    static constexpr const char* ATTACK_TRIGGER = "Attack";
    // How long a crater without a particle system stays.
    static constexpr float CRATER_FALLBACK_SECONDS = 1.0f;

    static void Reflect(platform::Reflection<GroundBreak>& r);

    void Awake() override;
    void Update() override;
    void Activate() override;
    void TestPrepareAttack();
    void PrepareAttack(platform::Vector3 target);

    float Damage() const override;
    void AddDamage(float damage) override { _damageUpgrade += damage; }
    void CleanUpgrade(const std::string& cleanUpgradeName, float value) override;
    const std::map<std::string, float>& OriginalValues() const override { return _originalValues; }
    void Reset() override;

    bool IsRunning() const { return run_.IsRunning(); }

    platform::Ref<platform::Transform> pivot;
    platform::Vector3 startRotation{0.0f};
    float speed = 15.0f;
    float drug = 1.0f;
    const platform::Template* craterPrefab = nullptr;
    platform::Ref<platform::ParticleSystem> ps;
    bool playPS = false;
    float spawnRate = 1.0f;
    float spawnDuration = 1.0f;
    float positionOffset = 0.0f;
    bool changeScale = false;
    float randomTimer = 0.0f;
    float attackingTimer = 0.0f;
    float startSpeed = 0.0f;
    platform::Vector3 stepPosition{0.0f};
    bool effectWithAnimation = false;
    std::vector<platform::Ref<platform::Animator>> anim;
    float delay = 0.0f;
    bool playMeshEffect = false;
    platform::Ref<platform::AudioSource> _as;
    float _damageUpgrade = 0.0f;
    float _aoeUpgrade = 0.0f;
    std::map<std::string, float> _originalValues;

private:
    platform::Routine StartMove();
    platform::Routine MeshEffect();
    bool Step(bool first);
    void SpawnCrater();
    void EndRun();

    platform::RoutineHandle run_;
    float offsetUpgrade_ = 0.0f;
    bool leftPivot_ = false;
};

}  // namespace quillon
