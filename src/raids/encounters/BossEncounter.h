#pragma once

#include "raids/encounters/BossEncounterType.h"
#include "raids/encounters/SpecialEncounter.h"

namespace quillon {

using BossTypeWithWeight = SpecialEncounterWithWeight<BossEncounterType>;
using BossTypesByMMR = EncounterTypesByMMR<BossEncounterType>;
QUILLON_FIELDS_OF(BossTypeWithWeight, Value, Weight)
QUILLON_FIELDS_OF(BossTypesByMMR, MMR, _possibleEncounters)

// A boss fight that may happen in a raid (the one kind of special encounter).
class BossEncounter : public SpecialEncounter<BossEncounterType> {
    QUILLON_ASSET(BossEncounter)

public:
    static void Reflect(platform::Reflection<BossEncounter>& r);
    void Validate(platform::AssetIssues& issues) const override;
};

}  // namespace quillon
