/*
 * Fills a collect bubble with a resource's icon and a tap callback. A null resource clears the
 * icon and an empty callback is skipped; repeated Populate calls replace the icon but add up the
 * callbacks.
 */
#include "ui/widgets/CollectResourcesUIView.h"

#include "ui/widgets/IconSprite.h"

namespace quillon {

void CollectResourcesUIView::Reflect(platform::Reflection<CollectResourcesUIView>& r) {
    r.Field("ResourceIcon", &CollectResourcesUIView::ResourceIcon).Field("Button", &CollectResourcesUIView::Button);
}

void CollectResourcesUIView::Populate(const ResourceModel* resource, std::function<void()> onClick) {
    if (platform::Image* icon = ResourceIcon.Get()) icon->Sprite = resource ? IconSprite(resource->Icon) : nullptr;
    if (platform::Button* button = Button.Get()) {
        if (onClick) button->OnClick.AddListener(std::move(onClick));
    }
}

}  // namespace quillon
