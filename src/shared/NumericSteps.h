#pragma once

#include "platform/storage/Json.h"
#include "shared/StepSequence.h"

namespace quillon {

// An authored integer progression (costs per level, experience thresholds, streak offsets).
// From Initial, each step adds the whole part of the real step, and the real step grows by
// (1 + |StepIncreaseRatio|) each time: (10, 5, 0.5) gives 10, 15, 22, 33, 49, 74, ...
// A step size whose magnitude is not above the smallest positive float gives no values at all;
// the sequence ends quietly where the next value would leave the int range.
struct NumericSteps {
    int Initial = 1;
    float InitialStepSize = 1.0f;
    float StepIncreaseRatio = 0.0f;

    class Enumerator {
    public:
        using ValueType = int;
        explicit Enumerator(const NumericSteps& steps);
        bool MoveNext();
        int Current() const { return value_; }
        bool Stalled() const { return stalled_; }

    private:
        int value_;
        float step_;
        float ratio_;
        bool started_ = false;
        bool done_ = false;
        bool stalled_ = false;
    };

    StepSequence<Enumerator> Steps() const { return StepSequence<Enumerator>(Enumerator(*this)); }

    // How many leading values lie strictly below `value`.
    int GetStepCount(int value) const;
    // The largest leading value strictly below `value`; none is an error (std::out_of_range).
    int FloorToStep(int value) const;
    // The first value strictly above `value`; none is an error (std::out_of_range).
    int CeilToStep(int value) const;
    // The first value c strictly above `value` when it is nearer to `value` than Initial is;
    // otherwise (or when there is no such c) Initial.
    int RoundToStep(int value) const;
    // current += add unless that leaves the int range (then false, current unchanged).
    static bool TrySafeAdd(int& current, int add);
};

// Content writes the fields as the game's data names them: {"_initial": 10, "_initialStepSize": 5,
// "_stepIncreaseRatio": 0.5}.
[[maybe_unused]] inline auto QuillonContentFields(const NumericSteps*) {
    return platform::JsonType("NumericSteps", platform::JsonField("_initial", &NumericSteps::Initial),
                              platform::JsonField("_initialStepSize", &NumericSteps::InitialStepSize),
                              platform::JsonField("_stepIncreaseRatio", &NumericSteps::StepIncreaseRatio));
}

}  // namespace quillon
