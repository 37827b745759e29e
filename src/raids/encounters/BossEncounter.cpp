/*
 * Registers the boss type tables on top of the base encounter's fields and reports tables that
 * would leave a raid without a type to choose.
 */
#include "raids/encounters/BossEncounter.h"

#include "platform/content/AssetIssues.h"

namespace quillon {

void BossEncounter::Reflect(platform::Reflection<BossEncounter>& r) {
    r.Base<BaseSpecialEncounter>().Field("_possibleEncounterTypes", &BossEncounter::_possibleEncounterTypes);
}

void BossEncounter::Validate(platform::AssetIssues& issues) const {
    if (_possibleEncounterTypes.empty()) {
        issues.Report("_possibleEncounterTypes", "the encounter has no type tables, so it can never be met; add one");
    }
    for (const auto& table : _possibleEncounterTypes) {
        // Tables are checked one by one, so an empty one is reported even when its neighbours list
        // types.
        if (table._possibleEncounters.empty()) {
            issues.Report("_possibleEncounterTypes",
                          "a type table is empty, so a raid at its MMR cannot choose a type; list at least one type");
        }
    }
}

}  // namespace quillon
