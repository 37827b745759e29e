#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

// Opens the first link of its label when the label is clicked.
class OpenHyperlink : public platform::Behaviour, public platform::IPointerClickHandler {
    QUILLON_COMPONENT(OpenHyperlink)

public:
    static void Reflect(platform::Reflection<OpenHyperlink>& r);

    void Awake() override;
    void OnPointerClick(platform::PointerEventData& eventData) override;

private:
    platform::Ref<platform::TextLabel> _text;
};

}  // namespace quillon
