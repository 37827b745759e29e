/*
 * Looks for a tagged object ahead of TargetForward with a thin ray first and a wider box second.
 * The aim point does not depend on those casts: Position gives a point ahead even when Target
 * returns null.
 */
#include "combat/targeting/BoxCastTargeter.h"

#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace quillon {

platform::Transform* BoxCastTargeter::Target() {
    if (!TargetForward) return nullptr;
    const platform::Vector3 origin = TargetForward->Position();
    const platform::Vector3 forward = TargetForward->Forward();
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(origin, forward, hit, CAST_LENGTH, Mask)) {
        platform::GameObject* go = hit.GetGameObject();
        // An object with another tag does not end the search; the box cast still gets its turn.
        if (go && go->CompareTag(Tag)) return go->GetTransform();
    }
    // Half extents of 1 make a box 2 units wide. IDENTITY keeps it aligned to the world axes
    // however TargetForward is turned.
    if (platform::Physics::BoxCast(origin, HalfExtents, forward, hit, platform::Physics::IDENTITY, CAST_LENGTH,
                                   Mask)) {
        platform::GameObject* go = hit.GetGameObject();
        if (go && go->CompareTag(Tag)) return go->GetTransform();
    }
    return nullptr;
}

platform::Vector3 BoxCastTargeter::Position() {
    if (!TargetForward) return NO_TARGET;
    return TargetForward->Position() + TargetForward->Forward();
}

void BoxCastTargeter::Reflect(platform::Reflection<BoxCastTargeter>& r) {
    r.Base<Targeter>()
        .Field("TargetForward", &BoxCastTargeter::TargetForward)
        .Field("HalfExtents", &BoxCastTargeter::HalfExtents)
        .Field("Mask", &BoxCastTargeter::Mask)
        .Field("Tag", &BoxCastTargeter::Tag);
}

}  // namespace quillon
