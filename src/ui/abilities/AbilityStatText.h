#pragma once

#include <string>

namespace quillon {

// An ability's range as its cards show it: the number in the default format, "Melee" at 0 or less.
std::string AbilityRangeText(float range);

}  // namespace quillon
