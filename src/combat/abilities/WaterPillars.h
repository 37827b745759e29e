#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/abilities/UpgradeableAttack.h"
#include "platform/content/Template.h"
#include "platform/object/LayerMask.h"
#include "platform/object/Ref.h"
#include "platform/particles/ParticleSystem.h"
#include "shared/IActivatable.h"

namespace quillon {

// Particles whose collisions raise damaging pillars: every collision spawns each template of
// EffectsOnCollision at the hit point (moved Offset along the surface normal), with the damage
// upgrade on its first Damager, removed after DestroyTimeDelay seconds.
//
// Collisions with a collider on a layer whose bit (1 << layer) is in _layerFilter raise nothing.
// Upgrades: "amount" raises the emission rate, "duration" the system's duration, damage goes to
// each new pillar; Reset takes all three back.
class WaterPillars : public UpgradeableAttack, public IActivatable {
    QUILLON_COMPONENT(WaterPillars)

public:
    static void Reflect(platform::Reflection<WaterPillars>& r);

    void Start() override;
    void Activate() override;
    void OnParticleCollision(platform::GameObject& other) override;

    float Damage() const override;
    void AddDamage(float damage) override { _damageUpgrade += damage; }
    void CleanUpgrade(const std::string& cleanUpgradeName, float value) override;
    const std::map<std::string, float>& OriginalValues() const override { return _originalValues; }
    void Reset() override;

    // Whether a collision with a collider on `layer` is skipped.
    bool Filters(int layer) const { return platform::LayerMask(_layerFilter).Contains(layer); }

    std::vector<const platform::Template*> EffectsOnCollision;
    float DestroyTimeDelay = 5.0f;
    bool UseWorldSpacePosition = false;
    float Offset = 0.0f;
    platform::Vector3 rotationOffset{0.0f};
    bool useOnlyRotationOffset = true;
    bool UseFirePointRotation = false;
    bool DestoyMainEffect = true;
    int _layerFilter = 0;  // layer mask
    platform::Ref<platform::ParticleSystem> part;
    std::vector<platform::ParticleCollisionEvent> collisionEvents;
    platform::Ref<platform::ParticleSystem> ps;
    float _damageUpgrade = 0.0f;
    float _amountUpgrade = 0.0f;
    float _durationUpgrade = 0.0f;
    std::map<std::string, float> _originalValues;

private:
    platform::ParticleSystem* System();
    void RaisePillars(const platform::ParticleCollisionEvent& hit);
};

}  // namespace quillon
