/*
 * Turns the project's layer asset into entries of the global LayerMask tables. ReadProjectSettings
 * loads the asset and calls Apply, which names the layers first and then looks up the collision
 * pairs by those names. A bad entry is logged and skipped without stopping the rest.
 */
#include "platform/object/LayerSettings.h"

#include <fmt/format.h>

#include "platform/content/Reflection.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/object/LayerMask.h"

namespace quillon::platform {

void LayerSettings::Reflect(Reflection<LayerSettings>& r) {
    r.Field("Layers", &LayerSettings::Layers).Field("IgnoreCollisions", &LayerSettings::IgnoreCollisions);
}

void LayerSettings::Apply() const {
    const std::string where = fmt::format("Layer settings 'assets/{}.json'", Path().empty() ? PATH : Path());
    // Maps each number to the first name that claimed it in this call. Layers is sorted by name,
    // so with "Enemy" and "Ground" both at 8, Enemy keeps the number whatever the order in the
    // file.
    std::map<int, std::string> taken;
    for (const auto& [name, layer] : Layers) {
        if (layer < 0 || layer >= LayerMask::LAYER_COUNT) {
            Log::Error(fmt::format("{}: layer '{}' has the number {}, but layers are 0 to 31; it is left out. Give it a "
                                   "free number from 0 to 31.",
                                   where, name, layer));
            continue;
        }
        if (auto it = taken.find(layer); it != taken.end()) {
            Log::Error(fmt::format("{}: layers '{}' and '{}' both have the number {}; '{}' is left out. Give each layer "
                                   "its own number.",
                                   where, it->second, name, layer, name));
            continue;
        }
        taken.emplace(layer, name);
        // A built-in name given another number moves there.
        if (const int old = LayerMask::NameToLayer(name); old >= 0 && old != layer) LayerMask::SetLayerName(old, {});
        LayerMask::SetLayerName(layer, name);
    }
    // Must follow the naming loop, because pairs may use names set there. Pairs are only added, so
    // ones ignored earlier stay ignored.
    for (const auto& pair : IgnoreCollisions) {
        // A pair of the wrong size becomes -1 and shares the error path of an unknown name.
        const int a = pair.size() == 2 ? LayerMask::NameToLayer(pair[0]) : -1;
        const int b = pair.size() == 2 ? LayerMask::NameToLayer(pair[1]) : -1;
        if (a < 0 || b < 0) {
            std::string text;
            for (const auto& name : pair) text += (text.empty() ? "" : ", ") + ("'" + name + "'");
            Log::Error(fmt::format("{}: the collision pair [{}] is not two layer names; it is left out. Name two layers "
                                   "of \"Layers\" or built-in ones.",
                                   where, text));
            continue;
        }
        LayerMask::SetDefaultIgnoreCollision(a, b, true);
    }
}

bool LayerSettings::ReadProjectSettings() {
    if (!Resources::Exists(PATH)) return false;
    const auto* settings = Resources::Load<LayerSettings>(PATH);
    if (!settings) return false;
    settings->Apply();
    return true;
}

}  // namespace quillon::platform
