/*
 * Finds a tagged object once and keeps it while it exists; Update searches again only when _target
 * is empty.
 */
#include "combat/targeting/StaticTagTargeter.h"

#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"

namespace quillon {

void StaticTagTargeter::Update() {
    if (!_target) AquireTarget();
}

void StaticTagTargeter::AquireTarget() {
    // With no tag set, _target is left untouched.
    if (Tag.empty()) return;
    if (platform::GameObject* found = platform::GameObject::FindWithTag(Tag)) _target = found->GetTransform();
}

void StaticTagTargeter::Reflect(platform::Reflection<StaticTagTargeter>& r) { r.Base<Targeter>().Field("Tag", &StaticTagTargeter::Tag); }

}  // namespace quillon
