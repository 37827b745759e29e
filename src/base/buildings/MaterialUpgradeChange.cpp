/*
 * Puts a given material on the renderer of its own object.
 */
#include "base/buildings/MaterialUpgradeChange.h"

#include "platform/object/GameObject.h"

namespace quillon {

void MaterialUpgradeChange::Awake() { renderer_ = GetComponent<platform::Renderer>(); }

void MaterialUpgradeChange::Change(std::shared_ptr<platform::Material> material) {
    // Covers a call made before Awake; without a renderer nothing changes.
    if (!renderer_) renderer_ = GetComponent<platform::Renderer>();
    if (renderer_) renderer_->SetMaterial(std::move(material));
}

}  // namespace quillon
