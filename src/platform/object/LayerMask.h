#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quillon::platform {

// The project's 32 named layers and masks over them.
class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;

    LayerMask() = default;
    LayerMask(int value) : Value(value) {}  // NOLINT(implicit)
    operator int() const { return Value; }  // NOLINT(implicit)
    bool Contains(int layer) const { return layer >= 0 && layer < LAYER_COUNT && (Value & (1 << layer)) != 0; }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty text for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    // The collision matrix each new physics world starts with (the project's layer settings);
    // every pair collides unless set here.
    static void SetDefaultIgnoreCollision(int layer1, int layer2, bool ignore);
    // Bit n: `layer` does not collide with layer n.
    static unsigned DefaultIgnoredLayers(int layer);

    int Value = 0;
};

}  // namespace quillon::platform
