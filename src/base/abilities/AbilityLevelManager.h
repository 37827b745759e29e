#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/reactive/ReactiveProperty.h"
#include "shared/MonoSingleton.h"
#include "shared/NumericSteps.h"

namespace quillon {

class AbilityModel;
class ResourceModel;

// Holds the ability level-up costs (duplicates and gold per level) and levels abilities up on
// the base. Loads every AbilityModel of "Abilities" when it is made.
class AbilityLevelManager : public MonoSingleton<AbilityLevelManager> {
    QUILLON_COMPONENT(AbilityLevelManager)

public:
    static void Reflect(platform::Reflection<AbilityLevelManager>& r);

    void Awake() override;

    std::span<AbilityModel* const> AllAbilities() const { return _allAbilities; }

    // Element level - 1 of the progression (the first for level 1 and below); past a shorter
    // progression its last element. An empty progression costs 0 (logged).
    int DuplicatesCost(int level) const;
    int DuplicatesCost(AbilityModel& ability) const;
    int GoldCost(int level) const;
    int GoldCost(AbilityModel& ability) const;

    float PlayerGoldAmount() const;
    // Starts at the player's gold and follows the economy's changes of the gold resource.
    std::unique_ptr<platform::ReadOnlyReactiveProperty<float>> OnPlayerGoldChanged() const;

    // Shows the level-up popup (its ability card filled with the ability), spends the duplicates
    // and gold of the current level and takes the level-up upgrade once, with the analytics
    // events; false (nothing changed) unless the ability is upgradeable and affordable now.
    bool TryLevelUpAbility(AbilityModel& ability);

    // Told true when a level-up shows its popup; the popup's closing sets the flag back. Unset,
    // the base HUD's upgrade-in-progress flag is raised.
    std::function<void(bool)> UpgradeInProgress;

    platform::Template* _levelUpPopupPrefab = nullptr;
    ResourceModel* _gold = nullptr;
    NumericSteps LevelUpDuplicateCost;
    NumericSteps LevelUpResourceCost;
    std::vector<AbilityModel*> _allAbilities;

private:
    int CostAt(const NumericSteps& steps, int level, const char* which) const;
};

}  // namespace quillon
