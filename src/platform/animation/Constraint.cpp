/*
 * Keeps the source list that derived constraints read in Apply, and lets them limit a result to
 * chosen axes. The indexed calls share one range check, so a bad index leaves the list unchanged
 * and a read returns a default source.
 */
#include "platform/animation/Constraint.h"

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

int Constraint::AddSource(ConstraintSource source) {
    sources_.push_back(std::move(source));
    return static_cast<int>(sources_.size()) - 1;
}

// Later sources move down one place, so indices handed out by AddSource go stale: with three
// sources, removing 0 turns index 2 into 1.
void Constraint::RemoveSource(int index) {
    if (!CheckIndex(index, "RemoveSource")) return;
    sources_.erase(sources_.begin() + index);
}

ConstraintSource Constraint::GetSource(int index) const {
    if (!CheckIndex(index, "GetSource")) return {};
    return sources_[static_cast<std::size_t>(index)];
}

void Constraint::SetSource(int index, ConstraintSource source) {
    if (!CheckIndex(index, "SetSource")) return;
    sources_[static_cast<std::size_t>(index)] = std::move(source);
}

bool Constraint::CheckIndex(int index, const char* call) const {
    if (index >= 0 && index < SourceCount()) return true;
    Log::Error(fmt::format("{}.{}: index {} is out of range (sources: {})", GetType().Name, call, index, SourceCount()));
    return false;
}

// Each axis is one bit, so a set of X and Z is 1 | 4 = 5 and y comes from rest.
Vector3 Constraint::PickAxes(Axis axes, const Vector3& driven, const Vector3& rest) {
    return Vector3(HasAxis(axes, Axis::X) ? driven.x : rest.x, HasAxis(axes, Axis::Y) ? driven.y : rest.y,
                   HasAxis(axes, Axis::Z) ? driven.z : rest.z);
}

QUILLON_FIELDS_OF(ConstraintSource, SourceTransform, Weight)

QUILLON_ENUM_NAMES_DEFINE(Axis, None, X, Y, Z, All)

void Constraint::Reflect(Reflection<Constraint>& r) {
    // Bound through SetWeight, which clamps to 0..1; Sources is bound straight to the vector.
    r.Property("Weight", &Constraint::Weight, &Constraint::SetWeight)
        .Property("ConstraintActive", &Constraint::ConstraintActive, &Constraint::SetConstraintActive)
        .Property("Locked", &Constraint::Locked, &Constraint::SetLocked)
        .Field("Sources", &Constraint::sources_)
        .Method("SetConstraintActive", &Constraint::SetConstraintActive)
        .Method("SetWeight", &Constraint::SetWeight);
}

}  // namespace quillon::platform
