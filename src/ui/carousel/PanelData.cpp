/*
 * Registers the page template, name, icon and tab settings with reflection, each under the name of
 * its member.
 */
#include "ui/carousel/PanelData.h"

namespace quillon {

void PanelData::Reflect(platform::Reflection<PanelData>& r) {
    r.Field("PanelPrefab", &PanelData::PanelPrefab)
        .Field("PanelName", &PanelData::PanelName)
        .Field("Icon", &PanelData::Icon)
        .Field("ShortcutEnabled", &PanelData::ShortcutEnabled)
        .Field("ShortcutButtonPrefab", &PanelData::ShortcutButtonPrefab);
}

}  // namespace quillon
