#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/ListenerList.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

// A button with a caption, a price and the price's resource icon.
class SimpleButton : public platform::Behaviour {
    QUILLON_COMPONENT(SimpleButton)

public:
    static void Reflect(platform::Reflection<SimpleButton>& r);

    platform::Ref<platform::Button> Button;
    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::TextLabel> Text;
    platform::Ref<platform::TextLabel> Value;

    // Shows the icon, the caption (kept when `text` is absent) and the price; adds `click` to the
    // button's listeners (earlier ones stay) and returns its id for Deregister; shows the
    // resource's icon. With `max` the price reads "Max" and the icon is hidden.
    platform::ListenerId Populate(const std::optional<std::string>& text, int value, std::function<void()> click,
                                  const ResourceModel* resource, bool max);
    // Removes a click that Populate added.
    void Deregister(platform::ListenerId click);
};

}  // namespace quillon
