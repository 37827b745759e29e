#pragma once

#include "platform/object/Ref.h"
#include "ui/badges/NotificationBadgeHandler.h"

namespace quillon {

class PanelData;
class PanelGroup;

// A handler whose sum is reported from a carousel page (the page made from _panel), wherever the
// proxy itself sits.
class NotificationBadgeProxyToPanel : public NotificationBadgeHandler {
    QUILLON_COMPONENT(NotificationBadgeProxyToPanel)

public:
    static void Reflect(platform::Reflection<NotificationBadgeProxyToPanel>& r);

    NotificationBadgeProxyToPanel() = default;
    NotificationBadgeProxyToPanel(const NotificationBadgeProxyToPanel& other)
        : NotificationBadgeHandler(other), _panel(other._panel), _panelGroup(other._panelGroup) {}

    PanelData* _panel = nullptr;
    platform::Ref<PanelGroup> _panelGroup;

    // The page's object; none (the sum goes nowhere) when the group has no such page.
    platform::GameObject* NotificationSourceGameobject() override;
};

}  // namespace quillon
