#pragma once

#include <span>
#include <string>
#include <vector>

#include "raids/encounters/BaseSpecialEncounter.h"

namespace quillon {

class SpecialEncounterType;

// Choosing an encounter's type by MMR and weight.
class SpecialEncounterExt {
public:
    SpecialEncounterExt() = delete;

    // One table: taken whatever its MMR; several: the last (by MMR) strictly below `mmr`. In it,
    // one entry is taken as it is; among several, the ones not in `typeNamesToIgnore` are drawn by
    // weight (all of them when the ignore list would leave none). Fails (std::runtime_error) for an
    // encounter without tables, without a table below the MMR, or with an empty table.
    static SpecialEncounterType& GetEncounterType(const BaseSpecialEncounter& encounter, int mmr,
                                                  std::span<const std::string> typeNamesToIgnore);
    // The last table by MMR strictly below `mmr`; none when every table starts at or above it.
    static const EncounterTypesByMMR<SpecialEncounterType>* GetValueByMMR(
        std::span<const EncounterTypesByMMR<SpecialEncounterType>> tables, int mmr);
    // A weighted pick; none for an empty list.
    static SpecialEncounterType* ChooseRandom(std::span<const SpecialEncounterWithWeight<SpecialEncounterType>> entries);
};

}  // namespace quillon
