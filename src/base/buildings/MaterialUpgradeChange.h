#pragma once

#include <memory>

#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Renderer.h"

namespace quillon {

// On an enemy template: shows how many upgrades the troop received by its body material.
class MaterialUpgradeChange : public platform::Behaviour {
    QUILLON_COMPONENT(MaterialUpgradeChange)

public:
    void Change(std::shared_ptr<platform::Material> material);
    void Awake() override;

private:
    platform::Ref<platform::Renderer> renderer_;
};

}  // namespace quillon
