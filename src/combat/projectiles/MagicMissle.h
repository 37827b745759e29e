#pragma once

#include "combat/projectiles/Projectile.h"
#include "platform/content/Template.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// A curving missile: flies level toward its target point with fixed random deviations that make
// the path bend in, and hits there. Without a usable aim point (no targeter, or a point that is
// not finite) it flies straight ahead, FORWARD_RANGE units, at its own height.
class MagicMissle : public Projectile {
    QUILLON_COMPONENT(MagicMissle)

public:
    static constexpr float OVERSHOOT = 30.0f;
    static constexpr float FORWARD_RANGE = 60.0f;
    static void Reflect(platform::Reflection<MagicMissle>& r);

    void Start() override;
    void Update() override;
    void UpdateTarget(platform::Vector3 point, bool useTransform) override;
    void NewRandom();
    void FlashEffect();
    void HitTarget() { HitTarget(target); }
    void HitTarget(platform::Vector3 point);
    void HitTarget(const platform::GameObject& other);

    const platform::Template* _flashPrefab = nullptr;
    float speed = 15.0f;
    const platform::Template* hit = nullptr;
    const platform::Template* flash = nullptr;
    platform::Vector3 target{0.0f};
    float randomUpAngle = 0.0f;
    float randomSideAngle = 0.0f;
    float sideAngle = 25.0f;
    float upAngle = 20.0f;

private:
    void AimForward();
    bool hitDone_ = false;
};

}  // namespace quillon
