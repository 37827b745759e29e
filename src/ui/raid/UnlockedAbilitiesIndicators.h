#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

namespace quillon {

class AbilityIndicator;
class AbilityModel;
struct PlayerActionMB;

// The raid HUD's ability slots: the abilities the hero starts with, then the locked slots that
// level-up cards can unlock during the raid.
class UnlockedAbilitiesIndicators : public platform::Behaviour {
    QUILLON_COMPONENT(UnlockedAbilitiesIndicators)

public:
    using AbilityAction = std::pair<AbilityModel*, PlayerActionMB*>;

    static void Reflect(platform::Reflection<UnlockedAbilitiesIndicators>& r);

    void Init(int maxExtraUnlocks, std::span<const AbilityAction> initialAbilities);
    // Fills the first locked slot; nothing when every slot has an ability.
    void PopulateUnlock(AbilityModel* ability, PlayerActionMB* action);
    const std::vector<platform::Ref<AbilityIndicator>>& Indicators() const { return _indicators; }

    // An AbilityIndicator template.
    const platform::Template* _indicatorPrefab = nullptr;
    platform::Ref<platform::Transform> _indicatorsContainer;

private:
    std::vector<platform::Ref<AbilityIndicator>> _indicators;
};

}  // namespace quillon
