/*
 * Keeps two copies of each count: the stored map and a live ReactiveProperty that callers can
 * observe. The constructor loads the map and makes a property for each stored key; adding then
 * updates both copies. Properties are never removed, so references handed out stay valid as long
 * as this object lives.
 */
#include "base/abilities/AbilityDuplicates.h"

#include "base/abilities/AbilityModel.h"
#include "core/persistence/DataSourceExt.h"
#include "core/persistence/PreferencesDataSource.h"

namespace quillon {

using Counts = std::map<std::string, int>;

AbilityDuplicates::AbilityDuplicates() : dataSource_(std::make_shared<PreferencesDataSource>()) {
    _duplicatesData = std::make_unique<DataSourceProperty<Counts>>(DataSourceExt::ToDictProperty<std::string, int>(dataSource_, KEY));
    InitializeDuplicateObservables();
}

void AbilityDuplicates::InitializeDuplicateObservables() {
    const Counts stored = _duplicatesData->SafeLoad(Counts{});
    for (const auto& [key, count] : stored) _abilityDuplicates[key] = std::make_unique<platform::ReactiveProperty<int>>(count);
}

std::string AbilityDuplicates::KeyOf(const AbilityModel& ability) { return ability.ToString(); }

platform::ReactiveProperty<int>& AbilityDuplicates::GetDuplicates(const AbilityModel& ability) { return GetDuplicates(KeyOf(ability)); }

// Asking for an unknown key makes a property, starting at 0, so callers can observe an ability
// before its first duplicate. The stored map is not touched.
platform::ReactiveProperty<int>& AbilityDuplicates::GetDuplicates(const std::string& key) {
    if (auto it = _abilityDuplicates.find(key); it != _abilityDuplicates.end()) return *it->second;
    const Counts stored = _duplicatesData->Value();
    const auto found = stored.find(key);
    auto& made = _abilityDuplicates[key];
    made = std::make_unique<platform::ReactiveProperty<int>>(found != stored.end() ? found->second : 0);
    return *made;
}

void AbilityDuplicates::AddDuplicatesForAbility(const AbilityModel& ability, int amount) {
    AddDuplicatesForAbility(KeyOf(ability), amount);
}

void AbilityDuplicates::AddDuplicatesForAbility(const std::string& key, int amount) {
    if (auto it = _abilityDuplicates.find(key); it != _abilityDuplicates.end()) {
        it->second->SetValue(it->second->Value() + amount);
    } else {
        // The constructor made a property for each stored key, so a missing one has no count yet
        // and the amount is its whole value.
        _abilityDuplicates[key] = std::make_unique<platform::ReactiveProperty<int>>(amount);
    }
    // Read after the live value has changed, so additions made by an observer during that change
    // are kept, not overwritten. A new key starts at 0; 5 stored with an amount of -3 leaves 2.
    Counts stored = _duplicatesData->Value();
    stored[key] += amount;
    _duplicatesData->SetValue(stored);
}

}  // namespace quillon
