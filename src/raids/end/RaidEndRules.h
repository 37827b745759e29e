#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/model/ResourceModel.h"

namespace quillon {

// The sums that close a raid fight: victory, stars, the loot share, the rewards, the MMR change
// and the state named in the raid-end events. No state of its own; the raid routine calls it.
class RaidEndRules {
public:
    RaidEndRules() = delete;

    // Surviving to the end of the time is a victory; dying or fleeing never is.
    static bool IsVictory(float heroHp, bool timeOver, bool flee) { return heroHp > 0 && timeOver && !flee; }
    // "Win", "Flee" or "Lose".
    static std::string State(bool victory, bool flee);
    // The number of thresholds (fractions of the raid length) that `damage` reaches.
    static int Stars(float damage, std::span<const float> thresholds);
    // Gold collected per kill, as a share of the opponent's loot: 0 without kills, and never
    // outside [0, 1].
    static float ResourceLootSuccessNorm(float goldCollected, int enemiesKilled);
    // The opponent's resources with the first scaled by the loot share (truncated), then the gold
    // picked up during the raid, unscaled, in the first entry's resource.
    static std::vector<ResourceAmountTuple> Rewards(std::span<const ResourceAmountTuple> botResources, float lootNorm,
                                                    int extraGold);
    // MMRPerStars[stars]; none when the table is too short (a content mistake, reported at load).
    static std::optional<int> MmrForStars(std::span<const int> mmrPerStars, int stars);
    static constexpr std::size_t MMR_PER_STARS_COUNT = 4;
};

}  // namespace quillon
