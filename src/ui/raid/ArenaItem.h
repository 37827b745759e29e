#pragma once

#include <functional>
#include <memory>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/rendering/Material.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

class Arena;

// The current arena's card on the raid tab: icon, number and name; a locked arena shows the MMR
// it opens at and a locked look.
class ArenaItem : public platform::Behaviour {
    QUILLON_COMPONENT(ArenaItem)

public:
    static void Reflect(platform::Reflection<ArenaItem>& r);

    void Initialize(const Arena& arena, std::function<void()> buttonAc);

    platform::Ref<platform::Button> Btn;
    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::GameObject> MMR;
    platform::Ref<platform::TextLabel> MMRValue;
    platform::Ref<platform::TextLabel> Number;
    platform::Ref<platform::TextLabel> Name;
    std::shared_ptr<platform::Material> LockedMaterial;
};

}  // namespace quillon
