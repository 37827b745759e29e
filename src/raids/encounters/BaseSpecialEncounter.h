#pragma once

#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "raids/encounters/ChanceRangeByMMR.h"
#include "raids/encounters/EncounterTypesByMMR.h"

namespace quillon {

class SpecialEncounterType;

// An event that may happen in a raid: how likely it is by MMR and by the raids since it last
// happened, whether it excludes the others, and the types it draws from.
class BaseSpecialEncounter : public platform::Asset {
public:
    static void Reflect(platform::Reflection<BaseSpecialEncounter>& r);

    // The type tables, as tables of the common encounter type.
    virtual std::vector<EncounterTypesByMMR<SpecialEncounterType>> PossibleEncounterTypesByMMR() const = 0;

    // The chance from the last range (in authored order) starting at or below `mmr`; 0 without one.
    float GetChance(int mmr, int gamesSinceThisEncounter) const;

    std::string Name;
    // Additive encounters are drawn each on its own; the others exclude one another.
    bool Additive = false;
    std::vector<ChanceRangeByMMR> _chance;
    // The encounter's own popup (a SpecialEncounterView template); the raid's default without one.
    const platform::Template* Popup = nullptr;
};

}  // namespace quillon
