/*
 * Generates a progression whose step changes by a fixed amount, and answers count, floor, ceiling
 * and rounding queries over it. Each query walks a new Enumerator from Initial, so no position is
 * shared between calls.
 */
#include "shared/FloatingPointSteps.h"

#include <cmath>
#include <stdexcept>

#include "platform/math/Mathf.h"
#include "shared/LerpedSteps.h"

namespace quillon {

using platform::Mathf;

FloatingPointSteps::Enumerator::Enumerator(const FloatingPointSteps& steps)
    : value_(steps.Initial), step_(steps.InitialStepSize), acceleration_(std::fabs(steps.StepAcceleration)) {}

// The first call yields Initial without adding. With all defaults the values are 1, 2, 4, 7, as
// the step grows after each addition.
bool FloatingPointSteps::Enumerator::MoveNext() {
    if (done_) return false;
    if (!started_) {
        started_ = true;
        // The negated comparison also ends the sequence for a NaN step; with a zero step not even
        // Initial is produced.
        if (!(std::fabs(step_) > Mathf::EPSILON)) done_ = true;
        return !done_;
    }
    const float previous = value_;
    if (!TrySafeAdd(value_, step_)) {
        done_ = true;
        return false;
    }
    step_ += acceleration_;
    // Initial 10, step -2 and acceleration 1 yield 10 and 8; the next addition brings the step to
    // 0, so 7 is not yielded.
    if (!(std::fabs(step_) > Mathf::EPSILON)) {
        done_ = true;
        return false;
    }
    // A value that did not grow grows again only if the step still does.
    stalled_ = !(value_ > previous) && !(step_ + acceleration_ > step_);
    return true;
}

int FloatingPointSteps::GetStepCount(float value) const {
    return detail::CountStepsBelow(Enumerator(*this), "FloatingPointSteps", value);
}

// A value below every step, such as 0.5 with the defaults, has no floor and throws.
float FloatingPointSteps::FloorToStep(float value) const {
    auto found = detail::LastStepBelow(Enumerator(*this), "FloatingPointSteps", value);
    if (!found) throw std::out_of_range("FloatingPointSteps.FloorToStep: no step below the value");
    return *found;
}

float FloatingPointSteps::CeilToStep(float value) const {
    auto found = detail::FirstStepAbove(Enumerator(*this), "FloatingPointSteps", value);
    if (!found) throw std::out_of_range("FloatingPointSteps.CeilToStep: no step above the value");
    return *found;
}

float FloatingPointSteps::RoundToStep(float value) const {
    auto above = detail::FirstStepAbove(Enumerator(*this), "FloatingPointSteps", value);
    if (!above) return Initial;
    return std::fabs(value - *above) < std::fabs(value - Initial) ? *above : Initial;
}

bool FloatingPointSteps::TrySafeAdd(float& current, float add) { return LerpedSteps::TrySafeAdd(current, add); }

}  // namespace quillon
