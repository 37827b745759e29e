#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// The share of a prop group's sockets to fill near an MMR: a uniform draw in [MinOccupancy, MaxOccupancy].
struct OccupancyByMMR {
    int MMR = 0;
    int Group = 0;
    float MinOccupancy = 0;
    float MaxOccupancy = 0;
};

QUILLON_FIELDS_OF(OccupancyByMMR, MMR, Group, MinOccupancy, MaxOccupancy)

}  // namespace quillon
