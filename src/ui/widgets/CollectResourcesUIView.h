#pragma once

#include <functional>

#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"

namespace quillon {

// The bubble over a miner that collects its production when tapped.
class CollectResourcesUIView : public platform::Behaviour {
    QUILLON_COMPONENT(CollectResourcesUIView)

public:
    static void Reflect(platform::Reflection<CollectResourcesUIView>& r);

    platform::Ref<platform::Image> ResourceIcon;
    platform::Ref<platform::Button> Button;

    // Shows the resource's icon and adds `onClick` to the button's listeners.
    void Populate(const ResourceModel* resource, std::function<void()> onClick);
};

}  // namespace quillon
