#pragma once

#include "platform/content/ContentFields.h"
#include "platform/content/Template.h"

namespace quillon {

// One prop a raided block may get: allowed from FromMMR (inclusive), in Group, drawn by Weight.
struct PlaceableLogic {
    platform::Template* PlaceablePrefab = nullptr;
    int FromMMR = 0;
    int Group = 0;
    float Weight = 1;
};

QUILLON_FIELDS_OF(PlaceableLogic, PlaceablePrefab, FromMMR, Group, Weight)

}  // namespace quillon
