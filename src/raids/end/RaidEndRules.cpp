/*
 * Pure calculations for closing a raid: each result depends on the arguments alone. The loot share
 * computed from gold and kills is meant to be fed into the rewards, as the star count is into the
 * MMR lookup.
 */
#include "raids/end/RaidEndRules.h"

#include <algorithm>
#include <cmath>

namespace quillon {

std::string RaidEndRules::State(bool victory, bool flee) {
    if (victory) return "Win";
    return flee ? "Flee" : "Lose";
}

int RaidEndRules::Stars(float damage, std::span<const float> thresholds) {
    // Thresholds 0.25, 0.5 and 1.0 with damage 0.5 give 2; their order does not matter.
    return static_cast<int>(std::count_if(thresholds.begin(), thresholds.end(), [damage](float t) { return damage >= t; }));
}

float RaidEndRules::ResourceLootSuccessNorm(float goldCollected, int enemiesKilled) {
    if (enemiesKilled <= 0) return 0;
    const float norm = goldCollected / static_cast<float>(enemiesKilled);
    // Needed before the clamp, which would let NaN through.
    if (!std::isfinite(norm)) return 0;
    return std::clamp(norm, 0.0f, 1.0f);
}

std::vector<ResourceAmountTuple> RaidEndRules::Rewards(std::span<const ResourceAmountTuple> botResources, float lootNorm,
                                                       int extraGold) {
    std::vector<ResourceAmountTuple> rewards(botResources.begin(), botResources.end());
    ResourceAmountTuple extra;
    extra.Resource = rewards.empty() ? nullptr : rewards.front().Resource;
    extra.Amount = static_cast<float>(extraGold);
    // An amount of 75 at share 0.5 gives 37.5, stored as 37. Without resources only the extra gold
    // is returned, with a null resource.
    if (!rewards.empty()) rewards.front().Amount = std::trunc(rewards.front().Amount * std::clamp(lootNorm, 0.0f, 1.0f));
    rewards.push_back(extra);
    return rewards;
}

std::optional<int> RaidEndRules::MmrForStars(std::span<const int> mmrPerStars, int stars) {
    if (stars < 0 || static_cast<std::size_t>(stars) >= mmrPerStars.size()) return std::nullopt;
    return mmrPerStars[static_cast<std::size_t>(stars)];
}

}  // namespace quillon
