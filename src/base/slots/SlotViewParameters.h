#pragma once

#include <memory>

#include "base/slots/NullableBehavior.h"
#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"
#include "platform/rendering/Material.h"
#include "platform/ui/graphics/Sprite.h"

namespace quillon {

// How a slot of one status looks: loaded from "Views/SlotViews/<status name>". Only the three
// sprites are applied.
class SlotViewParameters : public platform::Asset {
    QUILLON_ASSET(SlotViewParameters)

public:
    NullableBehavior<std::shared_ptr<platform::Material>> Material;
    NullableBehavior<platform::SpritePtr> Background;
    NullableBehavior<platform::SpritePtr> Icon;
    NullableBehavior<platform::SpritePtr> Outline;

    static constexpr const char* FOLDER = "Views/SlotViews/";
};

}  // namespace quillon
