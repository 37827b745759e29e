/*
 * Shows a resource's icon with an amount that is either polled each frame or written once. The
 * stored getter selects the polled mode: Update leaves the label alone while there is none.
 */
#include "ui/widgets/ResourceBarView.h"

#include "platform/object/GameObject.h"
#include "platform/text/TextFormat.h"
#include "ui/widgets/IconSprite.h"

namespace quillon {

void ResourceBarView::Reflect(platform::Reflection<ResourceBarView>& r) {
    r.Field("Icon", &ResourceBarView::Icon).Field("Value", &ResourceBarView::Value).Field("Timer", &ResourceBarView::Timer);
}

ResourceBarView* ResourceBarView::Create(platform::Transform* parent, const ResourceBarView& prefab,
                                         ResourceModel* resource, AmountGetter amount) {
    ResourceBarView* bar = platform::Instantiate(prefab, parent);
    if (bar) bar->Bind(resource, std::move(amount));
    return bar;
}

void ResourceBarView::ShowIcon() {
    // Without a resource the sprite is cleared, so a reused bar does not keep the previous icon.
    if (platform::Image* icon = Icon.Get()) icon->Sprite = resource_ ? IconSprite(resource_->Icon) : nullptr;
}

void ResourceBarView::Bind(ResourceModel* resource, AmountGetter amount) {
    resource_ = resource;
    // The label is not written here; the first amount appears at the next Update.
    _amount = std::move(amount);
    ShowIcon();
}

void ResourceBarView::Initialize(ResourceModel* resource, int amount) {
    resource_ = resource;
    ShowIcon();
    if (platform::TextLabel* label = Value.Get()) label->SetText(std::to_string(amount));
}

void ResourceBarView::StaticBind(const ResourceAmountTuple& tuple) {
    // Drops a getter left by an earlier Bind, since Update would otherwise overwrite the fixed
    // amount on the next frame.
    _amount = nullptr;
    resource_ = tuple.Resource;
    ShowIcon();
    if (platform::TextLabel* label = Value.Get()) label->SetText(platform::ToString(tuple.Amount));
}

void ResourceBarView::Update() {
    if (!_amount) return;
    if (platform::TextLabel* label = Value.Get()) label->SetText(std::to_string(_amount()));
}

}  // namespace quillon
