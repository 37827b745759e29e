/*
 * Walks an integer progression whose real-valued step grows geometrically, and searches it.
 * MoveNext yields Initial first, then adds the floor of the step and scales the step for the next
 * move. Each search walks a fresh Enumerator from Initial, so its cost grows with the number of
 * elements passed.
 */
#include "shared/NumericSteps.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "platform/math/Mathf.h"

namespace quillon {

using platform::Mathf;

NumericSteps::Enumerator::Enumerator(const NumericSteps& steps)
    : value_(steps.Initial), step_(steps.InitialStepSize), ratio_(std::fabs(steps.StepIncreaseRatio)) {}

bool NumericSteps::Enumerator::MoveNext() {
    if (done_) return false;
    if (!started_) {
        started_ = true;
        if (!(std::fabs(step_) > Mathf::EPSILON)) {
            done_ = true;
            return false;
        }
        return true;
    }
    const int previous = value_;
    if (!TrySafeAdd(value_, Mathf::FloorToInt(step_))) {
        done_ = true;
        return false;
    }
    // The fraction stays in the step and is never added to the value: from 10 with step 5 and
    // ratio 0.5, the value goes to 15 and the step to 7.5, then 22 and 11.25, then 33.
    step_ = step_ * (1.0f + ratio_);
    if (!(std::fabs(step_) > Mathf::EPSILON)) {
        done_ = true;
        return false;
    }
    // The value repeats while the real step is below 1; it only grows again if the step does.
    const bool willIncrease = step_ >= 1.0f || (step_ > 0.0f && step_ * (1.0f + ratio_) > step_);
    stalled_ = value_ <= previous && !willIncrease;
    return true;
}

int NumericSteps::GetStepCount(int value) const { return detail::CountStepsBelow(Enumerator(*this), "NumericSteps", value); }

int NumericSteps::FloorToStep(int value) const {
    auto found = detail::LastStepBelow(Enumerator(*this), "NumericSteps", value);
    if (!found) throw std::out_of_range("NumericSteps.FloorToStep: no step below the value");
    return *found;
}

int NumericSteps::CeilToStep(int value) const {
    auto found = detail::FirstStepAbove(Enumerator(*this), "NumericSteps", value);
    if (!found) throw std::out_of_range("NumericSteps.CeilToStep: no step above the value");
    return *found;
}

// A tie goes to Initial: with 10, 15, 22, value 16 is 6 away from both 22 and 10, and gives 10.
int NumericSteps::RoundToStep(int value) const {
    auto above = detail::FirstStepAbove(Enumerator(*this), "NumericSteps", value);
    if (!above) return Initial;
    // Widened because the distance between two ints can exceed the int range.
    const long long v = value;
    return std::llabs(v - *above) < std::llabs(v - Initial) ? *above : Initial;
}

bool NumericSteps::TrySafeAdd(int& current, int add) {
    if (current > 0 && add > std::numeric_limits<int>::max() - current) return false;
    if (current < 0 && add < std::numeric_limits<int>::min() - current) return false;
    current += add;
    return true;
}

}  // namespace quillon
