#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"

namespace quillon::platform {

template <class T>
class Reflection;

// The project's layers: names for layer numbers and the pairs of layers that do not collide,
// read from assets/Settings/Layers.json at start-up so that content and code name layers:
//   {"type": "LayerSettings", "Layers": {"Ground": 8, "Enemy": 9, "Projectile": 10},
//    "IgnoreCollisions": [["Projectile", "Projectile"], ["Enemy", "Projectile"]]}
// The built-in names (Default 0, TransparentFX 1, Ignore Raycast 2, Water 4, UI 5) stay unless
// a layer of the file takes their number.
class LayerSettings final : public Asset {
    QUILLON_ASSET(LayerSettings)

public:
    static constexpr std::string_view PATH = "Settings/Layers";
    static void Reflect(Reflection<LayerSettings>& r);

    std::map<std::string, int> Layers;
    std::vector<std::vector<std::string>> IgnoreCollisions;

    // Names the layers and sets the collision matrix new physics worlds start with. A number
    // outside 0..31, a pair that is not two known layer names, or a name given twice is logged
    // and left out; the rest applies.
    void Apply() const;

    // Reads and applies the project's settings; false (nothing changed) when the file is
    // missing or does not load (logged).
    static bool ReadProjectSettings();
};

}  // namespace quillon::platform
