#pragma once

#include <vector>

namespace quillon::platform {

// One key of a curve: at Time the curve has Value; InTangent and OutTangent are the slopes on the
// left and right of the key. An infinite tangent holds the value until the next key (a step).
struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// An authored float function of a real position: cubic Hermite segments between keys sorted by
// time, clamped to the first and last key's value outside them. A default-made curve is linear
// from (0, 0) to (1, 1); a curve without keys evaluates to 0, a curve with one key to its value.
class AnimationCurve {
public:
    AnimationCurve();
    // Keys in any order (sorted by time here; keys with equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat tangents at both ends: eases in and out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Empty();

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(keys_.size()); }
    // Adds a key with tangents 0 and returns its index; -1 when a key already has that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace quillon::platform
