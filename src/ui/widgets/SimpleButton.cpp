/*
 * Fills a reusable button with caption, price, icon and click handler. Populate adds a listener on
 * each call that has a click, so a caller that refills the button passes the earlier id to
 * Deregister first.
 */
#include "ui/widgets/SimpleButton.h"

#include "ui/widgets/IconSprite.h"

namespace quillon {

void SimpleButton::Reflect(platform::Reflection<SimpleButton>& r) {
    r.Field("Button", &SimpleButton::Button)
     .Field("Icon", &SimpleButton::Icon)
     .Field("Text", &SimpleButton::Text)
     .Field("Value", &SimpleButton::Value);
}

platform::ListenerId SimpleButton::Populate(const std::optional<std::string>& text, int value,
                                            std::function<void()> click, const ResourceModel* resource, bool max) {
    platform::Image* icon = Icon.Get();
    // An earlier call with `max` may have disabled the icon.
    if (icon) icon->SetEnabled(true);
    if (text) {
        if (platform::TextLabel* label = Text.Get()) label->SetText(*text);
    }
    if (platform::TextLabel* label = Value.Get()) label->SetText(std::to_string(value));
    // Stays 0 when there is no click or no button to add it to.
    platform::ListenerId id = 0;
    if (click) {
        if (platform::Button* button = Button.Get()) id = button->OnClick.AddListener(std::move(click));
    }
    if (icon) icon->Sprite = resource ? IconSprite(resource->Icon) : nullptr;
    // Comes last so that "Max" replaces the number written above.
    if (max) {
        if (platform::TextLabel* label = Value.Get()) label->SetText("Max");
        if (icon) icon->SetEnabled(false);
    }
    return id;
}

void SimpleButton::Deregister(platform::ListenerId click) {
    if (platform::Button* button = Button.Get()) button->OnClick.RemoveListener(click);
}

}  // namespace quillon
