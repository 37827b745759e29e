#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/persistence/DataSourceProperty.h"
#include "platform/reactive/ReactiveProperty.h"
#include "shared/Singleton.h"

namespace quillon {

class AbilityModel;
class IDataSource;

// How many duplicate cards of each ability the player holds, stored under "Ability_Duplicates"
// as one JSON object keyed by the ability asset's text ("Fireball (AbilityModel)") and written
// through on every change. A stored text that does not parse is replaced by an empty map.
class AbilityDuplicates : public Singleton<AbilityDuplicates> {
public:
    static constexpr const char* KEY = "Ability_Duplicates";

    AbilityDuplicates();

    platform::ReactiveProperty<int>& GetDuplicates(const AbilityModel& ability);
    platform::ReactiveProperty<int>& GetDuplicates(const std::string& key);
    // `amount` may be negative (a level-up spends duplicates).
    void AddDuplicatesForAbility(const AbilityModel& ability, int amount);
    void AddDuplicatesForAbility(const std::string& key, int amount);

    static std::string KeyOf(const AbilityModel& ability);

private:
    void InitializeDuplicateObservables();

    std::shared_ptr<IDataSource> dataSource_;
    std::unique_ptr<DataSourceProperty<std::map<std::string, int>>> _duplicatesData;
    std::map<std::string, std::unique_ptr<platform::ReactiveProperty<int>>> _abilityDuplicates;
};

}  // namespace quillon
