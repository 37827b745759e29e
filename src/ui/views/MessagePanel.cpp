/*
 * Fills in a win or lose message and starts a timed close that ends in the base class. The routine
 * calls ClosePanel, so a positive CloseAfter adds its own wait: 5 seconds of message and 2 of
 * CloseAfter make 7.
 */
#include "ui/views/MessagePanel.h"

namespace quillon {

void MessagePanel::Reflect(platform::Reflection<MessagePanel>& r) {
    r.Base<PanelView>()
     .Field("Message", &MessagePanel::Message)
     .Field("MessageDuration", &MessagePanel::MessageDuration)
     .Field("Win", &MessagePanel::Win)
     .Field("Lost", &MessagePanel::Lost);
}

void MessagePanel::Populate(bool won, const std::string& text) {
    if (platform::TextLabel* label = Message.Get()) label->SetText(text);
    if (GetGameObject()->ActiveInHierarchy()) StartRoutine(CloseAfterMessage());
    if (platform::GameObject* win = Win.Get()) win->SetActive(won);
    if (platform::GameObject* lost = Lost.Get()) lost->SetActive(!won);
}

platform::Routine MessagePanel::CloseAfterMessage() {
    co_await platform::WaitForSeconds(MessageDuration);
    ClosePanel();
}

}  // namespace quillon
