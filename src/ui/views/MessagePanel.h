#pragma once

#include <string>

#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/TextLabel.h"
#include "ui/views/PanelView.h"

namespace quillon {

// A pop-up message that closes itself after MessageDuration seconds, showing Win or Lost.
class MessagePanel : public PanelView {
    QUILLON_COMPONENT(MessagePanel)

public:
    static void Reflect(platform::Reflection<MessagePanel>& r);

    platform::Ref<platform::TextLabel> Message;
    float MessageDuration = 5.0f;
    platform::Ref<platform::GameObject> Win;
    platform::Ref<platform::GameObject> Lost;

    // Sets the text, shows Win or Lost and starts the close wait. It does not open the panel:
    // the caller opens it first (on a hidden panel there is no wait, and it stays as it is).
    void Populate(bool won, const std::string& text);

private:
    platform::Routine CloseAfterMessage();
};

}  // namespace quillon
