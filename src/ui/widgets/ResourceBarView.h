#pragma once

#include <functional>

#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

// A resource's icon and amount. Live (a getter read each frame) or fixed (a value shown once).
class ResourceBarView : public platform::Behaviour {
    QUILLON_COMPONENT(ResourceBarView)

public:
    using AmountGetter = std::function<int()>;

    static void Reflect(platform::Reflection<ResourceBarView>& r);

    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::TextLabel> Value;
    // The refill countdown the base HUD shows for regenerating resources.
    platform::Ref<platform::TextLabel> Timer;

    ResourceModel* Resource() const { return resource_; }

    // A copy of the template under the parent, bound live.
    static ResourceBarView* Create(platform::Transform* parent, const ResourceBarView& prefab, ResourceModel* resource,
                                   AmountGetter amount);
    // Live: from now on Value shows amount() each frame.
    void Bind(ResourceModel* resource, AmountGetter amount);
    // Fixed: shows the amount once.
    void Initialize(ResourceModel* resource, int amount);
    // Fixed: shows the tuple's amount in the general number format.
    void StaticBind(const ResourceAmountTuple& tuple);

    void Update() override;

private:
    void ShowIcon();

    ResourceModel* resource_ = nullptr;
    AmountGetter _amount;
};

}  // namespace quillon
