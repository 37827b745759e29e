#pragma once

#include <vector>

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/FillGlobeView.h"

namespace quillon {

class CharacterModel;
class SkillCooldownUI;

// Puts a character's hero view into an arena scene when the scene starts, and wires the scene's
// HUD to it: the health and mana globes, and one cooldown ring per action element in order.
class HeroSpawner : public platform::Behaviour {
    QUILLON_COMPONENT(HeroSpawner)

public:
    static void Reflect(platform::Reflection<HeroSpawner>& r);

    void Start() override;
    // The hero made at start; null before or when the character has no view.
    platform::GameObject* Hero() const { return hero_.Get(); }

    CharacterModel* Character = nullptr;
    platform::Ref<platform::Transform> SpawnPoint;
    platform::Ref<platform::FillGlobeView> HealthGlobe;
    platform::Ref<platform::FillGlobeView> ManaGlobe;
    std::vector<platform::Ref<SkillCooldownUI>> SkillRings;

private:
    platform::Ref<platform::GameObject> hero_;
};

}  // namespace quillon
