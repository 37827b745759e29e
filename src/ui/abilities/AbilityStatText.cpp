/*
 * Turns a range into card text; 0 and below read Melee.
 */
#include "ui/abilities/AbilityStatText.h"

#include "platform/text/TextFormat.h"

namespace quillon {

std::string AbilityRangeText(float range) { return range > 0.0f ? platform::ToString(range) : "Melee"; }

}  // namespace quillon
