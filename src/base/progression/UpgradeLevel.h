#pragma once

#include <string>
#include <vector>

#include "base/progression/UpgradeInstance.h"
#include "core/model/ResourceModel.h"
#include "platform/content/ContentFields.h"

namespace quillon {

// One level of a level list: the price of reaching it and the values it adds.
struct UpgradeLevel {
    std::string Level;
    ResourceAmountTuple Cost;
    std::vector<UpgradeInstance> Upgrades;
};
QUILLON_FIELDS_OF(UpgradeLevel, Level, Cost, Upgrades)

}  // namespace quillon
