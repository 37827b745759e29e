#pragma once

#include "core/upgrades/Upgrade.h"
#include "platform/content/ContentFields.h"

namespace quillon {

// One authored row of upgrades: an upgrade and how many times it is taken.
struct UpgradeParam {
    quillon::Upgrade* Upgrade = nullptr;
    int Amount = 0;
};
QUILLON_FIELDS_OF(UpgradeParam, Upgrade, Amount)

}  // namespace quillon
