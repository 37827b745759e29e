#pragma once

#include <string>

#include "platform/content/Asset.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"

namespace quillon {

// One page of the base screen's carousel: the page template and its tab.
class PanelData : public platform::Asset {
    QUILLON_ASSET(PanelData)

public:
    static void Reflect(platform::Reflection<PanelData>& r);

    // Its root carries a Panel.
    platform::Template* PanelPrefab = nullptr;
    std::string PanelName;
    std::string Icon;
    bool ShortcutEnabled = true;
    // Its root carries a PanelShortcutButton; a page without one has no tab.
    platform::Template* ShortcutButtonPrefab = nullptr;
};

}  // namespace quillon
