/*
 * Turns a click on a label into opening a URL: Awake caches the label on the same object, and the
 * click handler passes on the id of its first link.
 */
#include "ui/widgets/OpenHyperlink.h"

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace quillon {

void OpenHyperlink::Reflect(platform::Reflection<OpenHyperlink>& r) {
    (void)r;
}

void OpenHyperlink::Awake() { _text = GetGameObject()->GetComponent<platform::TextLabel>(); }

void OpenHyperlink::OnPointerClick(platform::PointerEventData&) {
    platform::Log::Info("Click");
    platform::TextLabel* label = _text.Get();
    // front() below needs at least one link.
    if (!label || label->Links().empty()) return;
    platform::Application::OpenURL(label->Links().front().Id);
}

}  // namespace quillon
