#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/MathTypes.h"
#include "platform/animation/ConstraintSource.h"

namespace quillon::platform {

// Turns its object to the weighted average of its sources' rotations, then by RotationOffset,
// in LateUpdate while ConstraintActive. Weight blends from the rest rotation (0) to that (1).
class RotationConstraint : public Behaviour {
    QUILLON_COMPONENT(RotationConstraint)

public:
    RotationConstraint() = default;
    RotationConstraint(const RotationConstraint& other) = default;

    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight < 0 ? 0 : (weight > 1 ? 1 : weight); }
    bool ConstraintActive() const { return active_; }
    void SetConstraintActive(bool active) { active_ = active; }
    bool Locked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }

    Vector3 RotationAtRest{0, 0, 0};  // local Euler degrees
    Vector3 RotationOffset{0, 0, 0};  // Euler degrees, after the sources' average
    Axis RotationAxis = Axis::All;

    int AddSource(ConstraintSource source) { return sources_.Add(std::move(source)); }
    void RemoveSource(int index) { sources_.Remove(index, "RotationConstraint"); }
    ConstraintSource GetSource(int index) const { return sources_.Get(index, "RotationConstraint"); }
    void SetSource(int index, ConstraintSource source) { sources_.Set(index, std::move(source), "RotationConstraint"); }
    int SourceCount() const { return sources_.Count(); }
    void GetSources(std::vector<ConstraintSource>& out) const { out = sources_.All(); }
    void SetSources(std::vector<ConstraintSource> sources) { sources_.Assign(std::move(sources)); }

    void Apply();
    void LateUpdate() override { if (active_) Apply(); }

private:
    ConstraintSourceList sources_;
    float weight_ = 1.0f;
    bool active_ = false;
    bool locked_ = true;
};

}  // namespace quillon::platform
