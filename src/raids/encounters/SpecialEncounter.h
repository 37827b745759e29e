/*
 * Holds the MMR tables of one concrete encounter kind and, on request, rebuilds them as tables of
 * the common base type, so the code that picks a type needs no knowledge of T.
 */
#pragma once

#include <vector>

#include "raids/encounters/BaseSpecialEncounter.h"
#include "raids/encounters/SpecialEncounterType.h"

namespace quillon {

// An encounter whose types are all of kind T.
template <class T>
class SpecialEncounter : public BaseSpecialEncounter {
public:
    std::vector<EncounterTypesByMMR<SpecialEncounterType>> PossibleEncounterTypesByMMR() const override {
        std::vector<EncounterTypesByMMR<SpecialEncounterType>> tables;
        for (const EncounterTypesByMMR<T>& table : _possibleEncounterTypes) {
            EncounterTypesByMMR<SpecialEncounterType> common{table.MMR, {}};
            // Each T* becomes a base pointer here, so T must derive from SpecialEncounterType;
            // both tables point at the same objects.
            for (const auto& entry : table._possibleEncounters) common._possibleEncounters.push_back({entry.Value, entry.Weight});
            tables.push_back(std::move(common));
        }
        return tables;
    }

    std::vector<EncounterTypesByMMR<T>> _possibleEncounterTypes;
};

}  // namespace quillon
