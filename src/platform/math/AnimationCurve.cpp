/*
 * Evaluates a piecewise cubic curve by binary search over keys kept sorted by time. Constructors
 * and factories reach SetKeys, which sorts, and AddKey inserts in place, so Evaluate can rely on
 * the order. Evaluate settles the empty and outside cases first, then hands two neighbouring keys
 * to Hermite.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/log/Log.h"

namespace quillon::platform {
namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; }

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    const float span = k1.Time - k0.Time;
    if (!(span > 0.0f)) return k1.Value;
    // An infinite slope on either side makes the segment a step. Without this return, infinity
    // times a zero weight would give NaN at the start of the segment.
    if (std::isinf(k0.OutTangent) || std::isinf(k1.InTangent)) return k0.Value;
    const float s = (time - k0.Time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per unit of time, while s runs from 0 to 1, so they are scaled by the
    // span. With flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25 and a value of 1.5625.
    const float m0 = k0.OutTangent * span;
    const float m1 = k1.InTangent * span;
    return (2 * s3 - 3 * s2 + 1) * k0.Value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.Value +
           (s3 - s2) * m1;
}

}  // namespace

AnimationCurve::AnimationCurve() : AnimationCurve(Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so one key with valueStart remains and valueEnd is
    // dropped.
    if (timeStart == timeEnd) return AnimationCurve(std::vector<Keyframe>{Keyframe{timeStart, valueStart, 0, 0}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(std::vector<Keyframe>{Keyframe{timeStart, valueStart, 0.0f, slope},
                                                Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve(std::vector<Keyframe>{Keyframe{timeStart, valueStart, 0, 0}});
    return AnimationCurve(
        std::vector<Keyframe>{Keyframe{timeStart, valueStart, 0, 0}, Keyframe{timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Empty() { return AnimationCurve(std::vector<Keyframe>{}); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().Time)) return keys_.front().Value;  // NaN lands here too
    // Must include equality: at the last key's time the search below would return end().
    if (time >= keys_.back().Time) return keys_.back().Value;
    // First key strictly after `time`; the segment starts at the key before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.Time; });
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierTime);
    if (at != keys_.end() && at->Time == key.Time) return -1;
    // Taken before the insert, which may reallocate and invalidate the iterator.
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) {
        Log::Error("AnimationCurve.RemoveKey: no key at index " + std::to_string(index));
        return;
    }
    keys_.erase(keys_.begin() + index);
}

}  // namespace quillon::platform
