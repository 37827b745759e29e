/*
 * Implements the closest-number search and the random picks that need no templates. The weighted
 * picks draw one random number and walk the weights, subtracting each until the remainder falls
 * inside one. PickIndex serves the header's templates, while the curve methods sample weights and
 * pass them to GetRandomIndexByWeight.
 */
#include "shared/ExtensionMethods.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/text/TextFormat.h"

namespace quillon {

// The strict comparison keeps the earlier number on a tie: for {1, 3} and 2 the result is 1.
float ExtensionMethods::GetClosestNumber(std::span<const float> numbers, float number) {
    if (numbers.empty()) throw std::out_of_range("GetClosestNumber: no numbers");
    float best = numbers[0];
    float bestDistance = std::fabs(best - number);
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        const float distance = std::fabs(numbers[i] - number);
        if (distance < bestDistance) {
            best = numbers[i];
            bestDistance = distance;
        }
    }
    return best;
}

void ExtensionMethods::GenerateRandomSequence(std::span<float> array) {
    for (float& value : array) value = platform::Random::Value();
}

// Needs at least one weight, with sum being their total. For weights {1, 3} and a draw of 0.5, r
// starts at 2, passes the first weight leaving 1, and 1 < 3 picks index 1.
std::size_t ExtensionMethods::PickIndex(const std::vector<float>& weights, float sum) {
    platform::SeededRandom random;
    if (sum == 0.0f) return static_cast<std::size_t>(random.Next(static_cast<int>(weights.size())));
    double r = random.NextDouble() * static_cast<double>(sum);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double weight = weights[i];
        if (r < weight) return i;
        r -= weight;
    }
    // Only rounding (the sum is taken in single precision) or weights that are not numbers get
    // here: the draw belongs to the last element that has any weight.
    for (std::size_t i = weights.size(); i-- > 0;) {
        if (weights[i] > 0.0f) return i;
    }
    return static_cast<std::size_t>(random.Next(static_cast<int>(weights.size())));
}

// Dividing by the sum lets weights that are all negative work like positive ones: {-1, -3} gives
// shares 0.25 and 0.75. With mixed signs a negative share is never chosen and raises r for the
// later ones.
int ExtensionMethods::GetRandomIndexByWeight(std::span<const float> weightTable) {
    float sum = 0.0f;
    for (float weight : weightTable) sum += weight;
    if (sum == 0.0f || !std::isfinite(sum)) {
        // All zero: nothing to choose. Weights that cancel out or overflow would give infinite shares.
        bool allZero = true;
        for (float weight : weightTable) allZero = allZero && weight == 0.0f;
        if (!allZero) platform::Log::Warning("Random weights sum to " + platform::ToString(sum) + ": no index chosen.");
        return -1;
    }
    platform::SeededRandom random;
    double r = random.NextDouble();
    for (std::size_t i = 0; i < weightTable.size(); ++i) {
        const float share = weightTable[i] / sum;
        if (r < static_cast<double>(share)) return static_cast<int>(i);
        r -= static_cast<double>(share);
    }
    return -1;
}

// Returns the chosen weight itself, not its index, so -1 has to be caught before it is used as a
// subscript.
float ExtensionMethods::GetRandomValueByWeights(std::span<const float> weightTable) {
    const int index = GetRandomIndexByWeight(weightTable);
    if (index < 0) throw std::out_of_range("GetRandomValueByWeights: no weight was chosen");
    return weightTable[static_cast<std::size_t>(index)];
}

int ExtensionMethods::GetIndexByRandomWeight(const platform::AnimationCurve& curve, int slices) {
    // A single slice would make the divisor below zero.
    if (slices < 2) throw std::invalid_argument("GetIndexByRandomWeight: slices must be at least 2");
    std::vector<float> weights(static_cast<std::size_t>(slices));
    const double last = static_cast<double>(slices - 1);
    for (int i = 0; i < slices; ++i) {
        weights[static_cast<std::size_t>(i)] = curve.Evaluate(static_cast<float>(static_cast<double>(i) / last));
    }
    return GetRandomIndexByWeight(weights);
}

// With 5 slices, index 3 gives 3 / 4 = 0.75, the position where the curve was sampled. The call
// above has already rejected slice counts that would divide by zero.
float ExtensionMethods::GetValueByRandomWeight(const platform::AnimationCurve& curve, int slices) {
    const int index = GetIndexByRandomWeight(curve, slices);
    return static_cast<float>(index) / static_cast<float>(slices - 1);
}

}  // namespace quillon
