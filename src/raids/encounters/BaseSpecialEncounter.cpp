/*
 * Registers an encounter's content fields and picks the chance range for a given MMR, leaving the
 * probability itself to that range.
 */
#include "raids/encounters/BaseSpecialEncounter.h"

namespace quillon {

void BaseSpecialEncounter::Reflect(platform::Reflection<BaseSpecialEncounter>& r) {
    r.Field("Name", &BaseSpecialEncounter::Name)
        .Field("Additive", &BaseSpecialEncounter::Additive)
        .Field("_chance", &BaseSpecialEncounter::_chance)
        .Field("Popup", &BaseSpecialEncounter::Popup);
}

float BaseSpecialEncounter::GetChance(int mmr, int gamesSinceThisEncounter) const {
    const ChanceRangeByMMR* range = nullptr;
    for (const ChanceRangeByMMR& r : _chance) {
        // A later match replaces an earlier one: starts of 0, 100, 50 at MMR 120 pick 50.
        if (r.FromMMR <= mmr) range = &r;
    }
    return range ? range->GetChanceByGamesWithoutTrigger(gamesSinceThisEncounter) : 0.0f;
}

}  // namespace quillon
