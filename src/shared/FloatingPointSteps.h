#pragma once

#include "platform/storage/Json.h"
#include "shared/StepSequence.h"

namespace quillon {

// An authored real-valued progression whose step grows by |StepAcceleration| each time. It ends
// at a step whose magnitude is not above the smallest positive float, or where the float range ends.
struct FloatingPointSteps {
    float Initial = 1.0f;
    float InitialStepSize = 1.0f;
    float StepAcceleration = 1.0f;

    class Enumerator {
    public:
        using ValueType = float;
        explicit Enumerator(const FloatingPointSteps& steps);
        bool MoveNext();
        float Current() const { return value_; }
        bool Stalled() const { return stalled_; }

    private:
        float value_;
        float step_;
        float acceleration_;
        bool started_ = false;
        bool done_ = false;
        bool stalled_ = false;
    };

    StepSequence<Enumerator> Steps() const { return StepSequence<Enumerator>(Enumerator(*this)); }

    int GetStepCount(float value) const;
    float FloorToStep(float value) const;
    float CeilToStep(float value) const;
    float RoundToStep(float value) const;
    static bool TrySafeAdd(float& current, float add);
};

// Content: {"_initial": 1, "_initialStepSize": 1, "_stepAcceleration": 1}.
[[maybe_unused]] inline auto QuillonContentFields(const FloatingPointSteps*) {
    return platform::JsonType("FloatingPointSteps", platform::JsonField("_initial", &FloatingPointSteps::Initial),
                              platform::JsonField("_initialStepSize", &FloatingPointSteps::InitialStepSize),
                              platform::JsonField("_stepAcceleration", &FloatingPointSteps::StepAcceleration));
}

}  // namespace quillon
