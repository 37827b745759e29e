/*
 * Finds the field table kept with a component type and, once a copy exists, uses it to redirect
 * the copy's references before its listeners are wired.
 */
#include "platform/content/ComponentFields.h"

#include <any>

namespace quillon::platform {

const ContentFieldTable* ComponentFields::Find(const ComponentType& type) {
    auto it = type.Extensions.find(EXTENSION);
    if (it == type.Extensions.end()) return nullptr;
    const auto* table = std::any_cast<std::shared_ptr<const ContentFieldTable>>(&it->second);
    return table ? table->get() : nullptr;
}

void ComponentFields::AfterClone(Component& copy, const CloneMap& map) {
    // The field functions cast this void pointer back to Component, so it must be made from a
    // Component pointer.
    if (const ContentFieldTable* table = Find(copy.GetType())) table->Remap(static_cast<void*>(&copy), map);
    ContentBindings::WireCopy(copy, map);
}

}  // namespace quillon::platform
