/*
 * Checks the settings for gaps that would leave a new player without a base, a first character or
 * returning energy.
 */
#include "core/model/GameSettings.h"

#include <cmath>

#include "platform/content/AssetIssues.h"

namespace quillon {

void GameSettings::Validate(platform::AssetIssues& issues) const {
    if (!PlayerDungeon) {
        issues.Report("PlayerDungeon", "no block is set, so a new player's base has no block to build on; "
                                       "name the player's block asset");
    }
    // The emptiness test must come first, because entry 0 of an empty vector may not be read.
    if (StartingCharacters.empty() || !StartingCharacters[0]) {
        issues.Report("StartingCharacters", "entry 0 is empty, so a new player starts without the character the "
                                            "first start gives; name a character asset first");
    }
    // NaN fails the comparison and is reported by its negation; isfinite is there to reject
    // positive infinity.
    if (!(energyPerSec > 0.0f) || !std::isfinite(energyPerSec)) {
        issues.Report("energyPerSec", "the regeneration rate is not a positive number, so spent energy never comes "
                                      "back; set a positive rate of energy per second");
    }
}

}  // namespace quillon
