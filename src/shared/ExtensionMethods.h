#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Random.h"
#include "platform/math/SeededRandom.h"

namespace quillon {

// Random choice, closest element and shuffles over collections.
//
// Two sources of randomness, not interchangeable: the uniform picks and the shuffles draw from
// the engine's one global generator (and Shuffle with a seed reseeds it for everyone); the
// weighted picks and ChooseRandoms without weights make their own clock-seeded generator per
// pick, so seeding the global generator does not make them reproducible.
//
// An empty collection where an element must be returned is a programming error (std::out_of_range).
class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    // Uniform: the element at global Random.Range(0, count).
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> ChooseRandom(R&& collection) {
        if constexpr (std::ranges::random_access_range<R> && std::ranges::sized_range<R>) {
            const auto count = static_cast<int>(std::ranges::size(collection));
            if (count == 0) throw std::out_of_range("ChooseRandom: the collection is empty");
            return std::ranges::begin(collection)[platform::Random::Range(0, count)];
        } else {
            auto list = ToVector(std::forward<R>(collection));
            return ChooseRandom(list);
        }
    }

    // Weighted by |weightSelector(element)|; all weights 0 picks uniformly.
    template <std::ranges::input_range R, class Selector>
        requires std::invocable<Selector&, const std::ranges::range_value_t<R>&>
    static std::ranges::range_value_t<R> ChooseRandom(R&& collection, Selector weightSelector) {
        if constexpr (std::ranges::random_access_range<R> && std::ranges::sized_range<R>) {
            const std::size_t count = std::ranges::size(collection);
            if (count == 0) throw std::out_of_range("ChooseRandom: the collection is empty");
            auto first = std::ranges::begin(collection);
            return first[WeightedIndex(first, count, weightSelector)];
        } else {
            auto list = ToVector(std::forward<R>(collection));
            return ChooseRandom(list, std::move(weightSelector));
        }
    }

    // Up to `amount` weighted picks without replacement; the result always has `amount` slots,
    // those left over (fewer elements than slots) are empty.
    template <std::ranges::input_range R, class Selector>
        requires std::invocable<Selector&, const std::ranges::range_value_t<R>&>
    static std::vector<std::optional<std::ranges::range_value_t<R>>> ChooseRandoms(R&& collection, int amount,
                                                                                    Selector weightSelector) {
        if (amount < 0) throw std::invalid_argument("ChooseRandoms: negative amount");
        auto working = ToVector(std::forward<R>(collection));
        std::vector<std::optional<std::ranges::range_value_t<R>>> result(static_cast<std::size_t>(amount));
        for (auto& slot : result) {
            if (working.empty()) break;
            const std::size_t index = WeightedIndex(working.begin(), working.size(), weightSelector);
            slot = working[index];
            RemoveFirstEqual(working, index);
        }
        return result;
    }

    // `amount` uniform picks with replacement, all from one clock-seeded generator of this call.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> ChooseRandoms(R&& collection, int amount) {
        if (amount < 0) throw std::invalid_argument("ChooseRandoms: negative amount");
        auto all = ToVector(std::forward<R>(collection));
        std::vector<std::ranges::range_value_t<R>> result;
        if (amount == 0) return result;
        if (all.empty()) throw std::out_of_range("ChooseRandoms: the collection is empty");
        result.reserve(static_cast<std::size_t>(amount));
        platform::SeededRandom random;
        for (int i = 0; i < amount; ++i) result.push_back(all[static_cast<std::size_t>(random.Next(static_cast<int>(all.size())))]);
        return result;
    }

    // The element with the smallest key; the earliest on equal keys.
    template <std::ranges::input_range R, class Selector>
        requires std::invocable<Selector&, const std::ranges::range_value_t<R>&>
    static std::ranges::range_value_t<R> GetClosest(R&& collection, Selector selector) {
        auto it = std::ranges::begin(collection);
        auto end = std::ranges::end(collection);
        if (it == end) throw std::out_of_range("GetClosest: the collection is empty");
        std::ranges::range_value_t<R> best = *it;
        auto bestKey = selector(std::as_const(best));
        for (++it; it != end; ++it) {
            auto key = selector(std::as_const(*it));
            if (key < bestKey) {
                best = *it;
                bestKey = std::move(key);
            }
        }
        return best;
    }

    // The number nearest to `number`; the earliest on ties.
    static float GetClosestNumber(std::span<const float> numbers, float number);

    // A random permutation drawn from the global generator.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> Shuffle(R&& collection) {
        auto working = ToVector(std::forward<R>(collection));
        std::vector<std::ranges::range_value_t<R>> result;
        result.reserve(working.size());
        while (!working.empty()) {
            const auto index = static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(working.size())));
            result.push_back(working[index]);
            RemoveFirstEqual(working, index);
        }
        return result;
    }

    // Seeds the global generator with `seed`, then shuffles. The global generator stays in that
    // seeded state for every later draw, by anyone, until it is seeded again.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> Shuffle(R&& collection, int seed) {
        platform::Random::InitState(seed);
        return Shuffle(std::forward<R>(collection));
    }

    // Every element a global random value in [0, 1].
    static void GenerateRandomSequence(std::span<float> array);

    // A roulette index over signed weights (share = weight / sum); -1 when none is chosen (all
    // weights 0, weights that cancel out, or rounding).
    static int GetRandomIndexByWeight(std::span<const float> weightTable);
    // The weight at GetRandomIndexByWeight; no index chosen is an error.
    static float GetRandomValueByWeights(std::span<const float> weightTable);

    // Samples the curve at `slices` evenly spaced positions from 0 to 1 (slices >= 2) and picks one
    // by weight: as a slice index, or as its position index / (slices - 1).
    static int GetIndexByRandomWeight(const platform::AnimationCurve& curve, int slices);
    static float GetValueByRandomWeight(const platform::AnimationCurve& curve, int slices);

private:
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> ToVector(R&& collection) {
        std::vector<std::ranges::range_value_t<R>> list;
        if constexpr (std::ranges::sized_range<R>) list.reserve(std::ranges::size(collection));
        for (auto&& element : collection) list.push_back(element);
        return list;
    }

    // Removes the first element equal to the one at `index` (that one itself for types without ==).
    template <class T>
    static void RemoveFirstEqual(std::vector<T>& list, std::size_t index) {
        if constexpr (std::equality_comparable<T>) {
            for (std::size_t i = 0; i < index; ++i) {
                if (list[i] == list[index]) {
                    index = i;
                    break;
                }
            }
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // The weighted pick over `count` elements from `first`, with a fresh clock-seeded generator.
    template <class It, class Selector>
    static std::size_t WeightedIndex(It first, std::size_t count, Selector& weightSelector) {
        std::vector<float> weights;
        weights.reserve(count);
        float sum = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const float weight = std::fabs(static_cast<float>(weightSelector(std::as_const(first[static_cast<std::ptrdiff_t>(i)]))));
            weights.push_back(weight);
            sum += weight;
        }
        return PickIndex(weights, sum);
    }

    static std::size_t PickIndex(const std::vector<float>& weights, float sum);
};

}  // namespace quillon
