/*
 * Draws a setting's difficulty and barracks count at random, using its curves as weights.
 */
#include "raids/opponents/ProgressionSetting.h"

#include <algorithm>
#include <vector>

#include "shared/ExtensionMethods.h"

namespace quillon {

Difficulty ProgressionSetting::GetDifficulty() const {
    const int n = static_cast<int>(DiffcultyMax) - static_cast<int>(DifficultyMin) + 1;
    if (n <= 0) return DifficultyMin;
    std::vector<float> weights(static_cast<std::size_t>(n));
    // For VeryEasy to Medium, n is 3 and the curve is read at 0, 1/3 and 2/3.
    for (int i = 0; i < n; ++i) weights[static_cast<std::size_t>(i)] = DifficultyChance.Evaluate(static_cast<float>(i) / static_cast<float>(n));
    // No weight chosen (all 0) keeps the lowest difficulty of the range.
    const int pick = std::max(0, ExtensionMethods::GetRandomIndexByWeight(weights));
    return static_cast<Difficulty>(static_cast<int>(DifficultyMin) + pick);
}

int ProgressionSetting::OccupationAmount() const {
    const int k = ExtensionMethods::GetIndexByRandomWeight(BarrackOccupationChance, 10);
    const float t = std::clamp(static_cast<float>(k) / 9.0f, 0.0f, 1.0f);
    // Truncation favours the low end: with 1 to 3, k = 4 gives 1.89 and so 1, and only k = 9
    // reaches 3.
    return static_cast<int>(BarrackOccupationMinMax.x + (BarrackOccupationMinMax.y - BarrackOccupationMinMax.x) * t);
}

}  // namespace quillon
