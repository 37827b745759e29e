/*
 * Builds a row of ability slots and later fills the locked ones in order. Init creates the slots,
 * and a slot whose ability is null counts as locked. PopulateUnlock relies on that mark, so Init
 * has to run first.
 */
#include "ui/raid/UnlockedAbilitiesIndicators.h"

#include "ui/raid/AbilityIndicator.h"

namespace quillon {

void UnlockedAbilitiesIndicators::Reflect(platform::Reflection<UnlockedAbilitiesIndicators>& r) {
    r.Field("_indicatorPrefab", &UnlockedAbilitiesIndicators::_indicatorPrefab)
        .Field("_indicatorsContainer", &UnlockedAbilitiesIndicators::_indicatorsContainer);
}

void UnlockedAbilitiesIndicators::Init(int maxExtraUnlocks, std::span<const AbilityAction> initialAbilities) {
    // Cleared before the template check, so without a template the list ends up empty.
    _indicators.clear();
    if (!_indicatorPrefab) return;
    platform::Transform* parent = _indicatorsContainer ? _indicatorsContainer.Get() : GetTransform();
    auto make = [&](AbilityModel* ability, PlayerActionMB* action) {
        if (AbilityIndicator* indicator = platform::InstantiateAs<AbilityIndicator>(*_indicatorPrefab, parent)) {
            indicator->Populate(ability, action);
            _indicators.emplace_back(indicator);
        }
    };
    for (const auto& [ability, action] : initialAbilities) make(ability, action);
    // Locked slots follow the starting abilities: 2 abilities and 3 extra unlocks give 5 slots,
    // with indexes 2 to 4 locked.
    for (int i = 0; i < maxExtraUnlocks; ++i) make(nullptr, nullptr);
}

void UnlockedAbilitiesIndicators::PopulateUnlock(AbilityModel* ability, PlayerActionMB* action) {
    for (const auto& indicator : _indicators) {
        AbilityIndicator* slot = indicator.Get();
        // The null check skips slots whose indicator no longer exists.
        if (slot && !slot->Ability()) {
            slot->Populate(ability, action);
            return;
        }
    }
}

}  // namespace quillon
