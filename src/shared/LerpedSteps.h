#pragma once

#include <optional>

#include "platform/math/AnimationCurve.h"
#include "platform/storage/Json.h"
#include "shared/StepSequence.h"

namespace quillon {

// An authored real-valued progression over a range given at each use (spawn times over a raid).
// From Initial, each step moves from InitialStepSize to FinalStepSize along Curve, evaluated at
// the new value over the range's length from Initial. The sequence ends at the range end, at a
// step whose magnitude is not above the smallest positive float, or where the float range ends.
struct LerpedSteps {
    float Initial = 0.0f;
    float InitialStepSize = 1.0f;
    float FinalStepSize = 1.0f;
    platform::AnimationCurve Curve;  // linear from (0, 0) to (1, 1) unless authored

    class Enumerator {
    public:
        using ValueType = float;
        // Owns a copy of the curve, so it may outlive the progression.
        Enumerator(const LerpedSteps& steps, float totalRange);
        Enumerator(const Enumerator& other);
        Enumerator& operator=(const Enumerator& other);
        bool MoveNext();
        float Current() const { return value_; }
        bool Stalled() const { return stalled_; }

    private:
        friend struct LerpedSteps;
        struct Borrow {};
        // Reads the progression's own curve: for searches that end before the call returns.
        Enumerator(const LerpedSteps& steps, float totalRange, Borrow);
        bool Continues() const;

        float initial_;
        float initialStepSize_;
        float finalStepSize_;
        std::optional<platform::AnimationCurve> owned_;
        const platform::AnimationCurve* curve_;
        float totalRange_;
        float value_;
        float step_;
        bool started_ = false;
        bool done_ = false;
        bool stalled_ = false;
    };

    StepSequence<Enumerator> GetSteps(float totalRange) const { return StepSequence<Enumerator>(Enumerator(*this, totalRange)); }

    int GetStepCount(float value, float totalRange) const;
    // The largest leading value strictly below `value`; none is an error (std::out_of_range).
    float FloorToStep(float value, float totalRange) const;
    // The first value strictly above `value`; none is an error (std::out_of_range).
    float CeilToStep(float value, float totalRange) const;
    // current += add unless that leaves the float range (then false, current unchanged).
    static bool TrySafeAdd(float& current, float add);
};

// Content: {"_initial": 0, "_initialStepSize": 10, "_finalStepSize": 2, "_curve": [[0, 0, 1, 1], [1, 1, 1, 1]]}.
[[maybe_unused]] inline auto QuillonContentFields(const LerpedSteps*) {
    return platform::JsonType("LerpedSteps", platform::JsonField("_initial", &LerpedSteps::Initial),
                              platform::JsonField("_initialStepSize", &LerpedSteps::InitialStepSize),
                              platform::JsonField("_finalStepSize", &LerpedSteps::FinalStepSize),
                              platform::JsonField("_curve", &LerpedSteps::Curve));
}

}  // namespace quillon
