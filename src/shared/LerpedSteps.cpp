/*
 * Walks a float progression from Initial towards a range end given per call, and searches it.
 * MoveNext yields Initial untouched, then adds the current step, and only afterwards works out the
 * following step from the curve at the new value. The searches run a temporary Enumerator through
 * the shared helpers in detail, so they see the same values as iteration.
 */
#include "shared/LerpedSteps.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/math/Mathf.h"

namespace quillon {

using platform::Mathf;

LerpedSteps::Enumerator::Enumerator(const LerpedSteps& steps, float totalRange, Borrow)
    : initial_(steps.Initial),
      initialStepSize_(steps.InitialStepSize),
      finalStepSize_(steps.FinalStepSize),
      curve_(&steps.Curve),
      totalRange_(totalRange),
      value_(steps.Initial),
      step_(steps.InitialStepSize) {}

LerpedSteps::Enumerator::Enumerator(const LerpedSteps& steps, float totalRange) : Enumerator(steps, totalRange, Borrow{}) {
    owned_ = steps.Curve;
    curve_ = &*owned_;
}

// An owned curve is copied and curve_ is aimed at this object's own copy, since other.curve_ would
// dangle once other is gone. A borrowed pointer is passed on as it is.
LerpedSteps::Enumerator::Enumerator(const Enumerator& other)
    : initial_(other.initial_),
      initialStepSize_(other.initialStepSize_),
      finalStepSize_(other.finalStepSize_),
      owned_(other.owned_),
      curve_(owned_ ? &*owned_ : other.curve_),
      totalRange_(other.totalRange_),
      value_(other.value_),
      step_(other.step_),
      started_(other.started_),
      done_(other.done_),
      stalled_(other.stalled_) {}

LerpedSteps::Enumerator& LerpedSteps::Enumerator::operator=(const Enumerator& other) {
    if (this == &other) return *this;
    initial_ = other.initial_;
    initialStepSize_ = other.initialStepSize_;
    finalStepSize_ = other.finalStepSize_;
    owned_ = other.owned_;
    curve_ = owned_ ? &*owned_ : other.curve_;
    totalRange_ = other.totalRange_;
    value_ = other.value_;
    step_ = other.step_;
    started_ = other.started_;
    done_ = other.done_;
    stalled_ = other.stalled_;
    return *this;
}

// The range end is exclusive. A NaN value or step fails these comparisons, so it ends the sequence
// too.
bool LerpedSteps::Enumerator::Continues() const { return value_ < totalRange_ && std::fabs(step_) > Mathf::EPSILON; }

bool LerpedSteps::Enumerator::MoveNext() {
    if (done_) return false;
    if (!started_) {
        started_ = true;
        if (!Continues()) done_ = true;
        return !done_;
    }
    const float previous = value_;
    if (!TrySafeAdd(value_, step_)) {
        done_ = true;
        return false;
    }
    // The divisor is positive here, because the first call ends the sequence unless Initial is
    // below totalRange_.
    const float position = value_ / (totalRange_ - initial_);
    // With Initial 0, range 100, step sizes 10 to 2 and a linear curve, value 10 gives position
    // 0.1 and step 10 - 8 * 0.1 = 9.2, so the next value is 19.2.
    step_ = initialStepSize_ + (finalStepSize_ - initialStepSize_) * curve_->Evaluate(position);
    if (!Continues()) {
        done_ = true;
        return false;
    }
    // A value that did not grow (a step turned negative, or too small to change it) means the
    // progression has stopped making progress towards the range end.
    stalled_ = !(value_ > previous);
    return true;
}

int LerpedSteps::GetStepCount(float value, float totalRange) const {
    return detail::CountStepsBelow(Enumerator(*this, totalRange, Enumerator::Borrow{}), "LerpedSteps", value);
}

float LerpedSteps::FloorToStep(float value, float totalRange) const {
    auto found = detail::LastStepBelow(Enumerator(*this, totalRange, Enumerator::Borrow{}), "LerpedSteps", value);
    if (!found) throw std::out_of_range("LerpedSteps.FloorToStep: no step below the value");
    return *found;
}

// With the default fields and range 10 the values are 0 to 9, so a value of 9 throws: 10 itself is
// not yielded.
float LerpedSteps::CeilToStep(float value, float totalRange) const {
    auto found = detail::FirstStepAbove(Enumerator(*this, totalRange, Enumerator::Borrow{}), "LerpedSteps", value);
    if (!found) throw std::out_of_range("LerpedSteps.CeilToStep: no step above the value");
    return *found;
}

bool LerpedSteps::TrySafeAdd(float& current, float add) {
    constexpr float MAX = std::numeric_limits<float>::max();
    // Compares with the room left, so the test itself cannot overflow.
    if (current > 0.0f && add > 0.0f && add > MAX - current) return false;
    if (current < 0.0f && add < 0.0f && add < -MAX - current) return false;
    current += add;
    return true;
}

}  // namespace quillon
