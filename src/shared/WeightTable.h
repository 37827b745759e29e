#pragma once

#include <limits>
#include <vector>

#include "platform/math/Random.h"
#include "platform/storage/Json.h"

namespace quillon {

// One authored entry of a weight table.
template <class T>
struct WeightValueTuple {
    T Value{};
    int Weight = 0;
};

// An authored table of values with integer weights, drawn from the global generator.
template <class T>
struct WeightTable {
    std::vector<WeightValueTuple<T>> Table;

    // The sum of all weights (held to the int range); 0 for an empty table.
    int SumValue() const {
        long long sum = 0;
        for (const auto& entry : Table) sum += entry.Weight;
        if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(sum);
    }

    // v = a global value in [0, 1]; the first entry whose share (Weight / SumValue) covers what is
    // left of v; a default value when none does.
    T ChooseRandom() const {
        float v = platform::Random::Value();
        const float sum = static_cast<float>(SumValue());
        if (sum == 0.0f) return T{};  // no entry has a share
        for (const auto& entry : Table) {
            const float share = static_cast<float>(entry.Weight) / sum;
            if (v <= share) return entry.Value;
            v -= share;
        }
        return T{};
    }
};

// Content: {"Table": [{"Value": 3, "Weight": 10}, {"Value": 4, "Weight": 1}]}.
template <class T>
auto QuillonContentFields(const WeightValueTuple<T>*) {
    return platform::JsonType("WeightValueTuple", platform::JsonField("Value", &WeightValueTuple<T>::Value),
                              platform::JsonField("Weight", &WeightValueTuple<T>::Weight));
}
template <class T>
auto QuillonContentFields(const WeightTable<T>*) {
    return platform::JsonType("WeightTable", platform::JsonField("Table", &WeightTable<T>::Table));
}

}  // namespace quillon
