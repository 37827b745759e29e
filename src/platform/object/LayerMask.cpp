/*
 * Two process-wide tables, the layer names and one bitmask of ignored layers per layer, are kept
 * here behind static functions. Each table is a function-local static, so it is built on first use
 * and can be reached from any other static initializer. Calls with a layer number outside the
 * range change nothing or return a neutral value.
 */
#include "platform/object/LayerMask.h"

#include <array>

namespace quillon::platform {
namespace {

std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
    static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
        std::array<std::string, LayerMask::LAYER_COUNT> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

std::array<unsigned, LayerMask::LAYER_COUNT>& Ignored() {
    static std::array<unsigned, LayerMask::LAYER_COUNT> ignored{};
    return ignored;
}

}  // namespace

void LayerMask::SetDefaultIgnoreCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= LAYER_COUNT || layer2 < 0 || layer2 >= LAYER_COUNT) return;
    auto& ignored = Ignored();
    const auto a = static_cast<std::size_t>(layer1);
    const auto b = static_cast<std::size_t>(layer2);
    if (ignore) {
        // Both rows are written so the matrix stays symmetric: layers 8 and 9 set bit 9 in row 8
        // and bit 8 in row 9.
        ignored[a] |= 1u << layer2;
        ignored[b] |= 1u << layer1;
    } else {
        ignored[a] &= ~(1u << layer2);
        ignored[b] &= ~(1u << layer1);
    }
}

unsigned LayerMask::DefaultIgnoredLayers(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return 0;
    return Ignored()[static_cast<std::size_t>(layer)];
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first gap,
    // layer 3.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < LAYER_COUNT; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        // "Water" and "UI" give 16 | 32 = 48.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) return;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace quillon::platform
