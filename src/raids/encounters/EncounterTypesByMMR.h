#pragma once

#include <vector>

#include "raids/encounters/SpecialEncounterWithWeight.h"

namespace quillon {

// The encounter types drawn above an MMR (strictly above it when an encounter has several tables).
template <class T>
struct EncounterTypesByMMR {
    int MMR = 0;
    std::vector<SpecialEncounterWithWeight<T>> _possibleEncounters;

    const std::vector<SpecialEncounterWithWeight<T>>& Value() const { return _possibleEncounters; }
};

}  // namespace quillon
