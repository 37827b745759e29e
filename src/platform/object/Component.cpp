/*
 * Lets a component answer for its game object: lookups go through the owner pointer that attaching
 * fills in, with fixed fallbacks before then.
 */
#include "platform/object/Component.h"

#include "platform/object/GameObject.h"

namespace quillon::platform {

Component::~Component() = default;

Transform* Component::GetTransform() const { return gameObject_ ? gameObject_->GetTransform() : nullptr; }

const std::string& Component::Name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->Name() : empty;
}

const std::string& Component::Tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->Tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return Tag() == tag; }

// Made on first request, so a component without subscriptions carries just a null pointer; later
// calls return the same container.
CompositeDisposable& Component::Disposables() {
    if (!disposables_) disposables_ = std::make_unique<CompositeDisposable>();
    return *disposables_;
}

}  // namespace quillon::platform
