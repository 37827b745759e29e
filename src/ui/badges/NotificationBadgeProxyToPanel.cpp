/*
 * Moves the start of the badge search from the proxy's own object to the carousel page made from
 * _panel. The page is looked up through the group, and a failed lookup is logged and yields null.
 */
#include "ui/badges/NotificationBadgeProxyToPanel.h"

#include "platform/log/Log.h"
#include "ui/carousel/Panel.h"
#include "ui/carousel/PanelData.h"
#include "ui/carousel/PanelGroup.h"

namespace quillon {

void NotificationBadgeProxyToPanel::Reflect(platform::Reflection<NotificationBadgeProxyToPanel>& r) {
    r.Field("_panel", &NotificationBadgeProxyToPanel::_panel).Field("_panelGroup", &NotificationBadgeProxyToPanel::_panelGroup);
}

platform::GameObject* NotificationBadgeProxyToPanel::NotificationSourceGameobject() {
    PanelGroup* group = _panelGroup.Get();
    // InstanceOf runs the group's Init, so asking here can itself create the pages.
    Panel* page = group ? group->InstanceOf(_panel) : nullptr;
    if (!page) {
        platform::Log::Warning("The badge proxy on '" + GetGameObject()->Name() +
                               "' finds no carousel page for its _panel, so its count reaches no tab; check _panel "
                               "and _panelGroup.");
        return nullptr;
    }
    return page->GetGameObject();
}

}  // namespace quillon
