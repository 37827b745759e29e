#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

// A build-menu entry: the building's picture, name and price, its MMR requirement and the
// purchase button.
class PurchasableItemView : public platform::Behaviour {
    QUILLON_COMPONENT(PurchasableItemView)

public:
    static void Reflect(platform::Reflection<PurchasableItemView>& r);

    platform::Ref<platform::Image> Background;
    platform::Ref<platform::Image> Object;
    platform::Ref<platform::Image> Resource;
    platform::Ref<platform::Image> Locked;
    platform::Ref<platform::Image> Fade;
    platform::Ref<platform::Button> Info;
    platform::Ref<platform::Button> Purchase;
    platform::Ref<platform::TextLabel> Name;
    platform::Ref<platform::TextLabel> Cost;
    platform::Ref<platform::TextLabel> mmrValue;
    platform::Ref<platform::GameObject> mmrNeeded;

    // Shows or hides the locked look; locking disables the purchase button, unlocking leaves it
    // as it was.
    void Lock(bool locked);
};

}  // namespace quillon
