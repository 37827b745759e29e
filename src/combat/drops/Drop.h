#pragma once

#include <string>
#include <vector>

#include "combat/drops/DropArgs.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/rendering/Light.h"
#include "platform/rendering/Renderer.h"

namespace quillon {

// A pickup (health, mana ...) lying in the arena. A "DropReceiver" that touches it takes it once:
// its DropHandler gets the value and OnDropTaken is raised. Untaken, it fades from 0.8 of its
// Lifetime, raises OnDropNotTaken at the end of it and is removed 2 s later. Taken or run out,
// it can never be taken again, so the two events never both fire.
class Drop : public platform::Behaviour {
    QUILLON_COMPONENT(Drop)

public:
    static constexpr const char* RECEIVER_TAG = "DropReceiver";
    static constexpr float REMOVE_DELAY_SECONDS = 2.0f;

    static void Reflect(platform::Reflection<Drop>& r);

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    // Hands the pickup to `receiver` (what a trigger contact does); false when it was already
    // taken or its lifetime ran out.
    bool Take(platform::GameObject& receiver);
    bool CanBeTaken() const { return !taken_ && !expired_; }

    std::string DropIdentifier = "Drop";
    float MaxValue = 1.0f;
    float MinValue = 1.0f;
    float Lifetime = 8.0f;
    std::vector<platform::Ref<platform::Renderer>> Renderers;
    platform::Ref<platform::Light> Light;
    const platform::Template* VFXTakePrefab = nullptr;
    platform::Vector3 Offset{0.0f};
    platform::Vector3 EffectOffest{0.0f};
    platform::AuthoredEvent<DropArgs> OnDropTaken;
    platform::AuthoredEvent<> OnDropNotTaken;

private:
    platform::Routine Fade();

    platform::RoutineHandle fade_;
    bool taken_ = false;
    bool expired_ = false;
};

}  // namespace quillon
