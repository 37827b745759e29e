#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// One encounter type of a table, with its weight in the draw.
template <class T>
struct SpecialEncounterWithWeight {
    T* Value = nullptr;
    float Weight = 1.0f;
};

}  // namespace quillon
