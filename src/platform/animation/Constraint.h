#pragma once

#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/animation/ConstraintSource.h"

namespace quillon::platform {

template <class T>
class Reflection;

// What every source-driven constraint shares: a blend weight, the active switch, the locked flag
// and the source list. Indices out of range are logged and ignored. LateUpdate applies it while
// ConstraintActive.
class Constraint : public Behaviour {
public:
    static void Reflect(Reflection<Constraint>& r);
    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight < 0 ? 0 : (weight > 1 ? 1 : weight); }
    bool ConstraintActive() const { return active_; }
    void SetConstraintActive(bool active) { active_ = active; }
    // Kept for authoring tools; the constraint applies whether locked or not.
    bool Locked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }

    int AddSource(ConstraintSource source);
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, ConstraintSource source);
    int SourceCount() const { return static_cast<int>(sources_.size()); }
    void GetSources(std::vector<ConstraintSource>& out) const { out = sources_; }
    void SetSources(std::vector<ConstraintSource> sources) { sources_ = std::move(sources); }

    // Applies the constraint now (LateUpdate does it every frame).
    virtual void Apply() = 0;
    void LateUpdate() override {
        if (active_) Apply();
    }

protected:
    Constraint() = default;
    Constraint(const Constraint& other) = default;

    const std::vector<ConstraintSource>& Sources() const { return sources_; }
    // `driven` on the axes in `axes`, `rest` on the others.
    static Vector3 PickAxes(Axis axes, const Vector3& driven, const Vector3& rest);

    float weight_ = 1.0f;

private:
    bool CheckIndex(int index, const char* call) const;

    std::vector<ConstraintSource> sources_;
    bool active_ = false;
    bool locked_ = true;
};

}  // namespace quillon::platform
