#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/MathTypes.h"
#include "platform/animation/ConstraintSource.h"

namespace quillon::platform {

// Moves its object to the weighted average of its sources' positions plus an offset, in
// LateUpdate while ConstraintActive. Weight blends from the rest position (0) to that (1);
// axes left out of TranslationAxis sit at the rest position.
class PositionConstraint : public Behaviour {
    QUILLON_COMPONENT(PositionConstraint)

public:
    PositionConstraint() = default;
    PositionConstraint(const PositionConstraint& other) = default;

    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight < 0 ? 0 : (weight > 1 ? 1 : weight); }
    bool ConstraintActive() const { return active_; }
    void SetConstraintActive(bool active) { active_ = active; }
    // Kept for authoring tools; the constraint applies whether locked or not.
    bool Locked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }

    Vector3 TranslationAtRest{0, 0, 0};  // local position
    Vector3 TranslationOffset{0, 0, 0};  // local, added to the sources' average
    Axis TranslationAxis = Axis::All;

    int AddSource(ConstraintSource source) { return sources_.Add(std::move(source)); }
    void RemoveSource(int index) { sources_.Remove(index, "PositionConstraint"); }
    ConstraintSource GetSource(int index) const { return sources_.Get(index, "PositionConstraint"); }
    void SetSource(int index, ConstraintSource source) { sources_.Set(index, std::move(source), "PositionConstraint"); }
    int SourceCount() const { return sources_.Count(); }
    void GetSources(std::vector<ConstraintSource>& out) const { out = sources_.All(); }
    void SetSources(std::vector<ConstraintSource> sources) { sources_.Assign(std::move(sources)); }

    // Applies the constraint now (LateUpdate does it every frame).
    void Apply();
    void LateUpdate() override { if (active_) Apply(); }

private:
    ConstraintSourceList sources_;
    float weight_ = 1.0f;
    bool active_ = false;
    bool locked_ = true;
};

}  // namespace quillon::platform
