#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"

namespace quillon::platform {

class Behaviour;
class Canvas;
class GameObject;

// What a root canvas's last layout pass was worked out from, so that the pass can skip the canvas
// while none of it changed. Changes that go through setters (rectangles, the tree below it, active
// and enabled flags, layout rebuilds asked for) mark it; the rest is compared at each pass: the
// screen size, scale factor and render mode, the root's place under its parents, the settings of
// every layout group, element and fitter, and the preferred size of every graphic a group or
// fitter reads (texts, fonts and sprites are plain fields that game code writes directly).
class LayoutWatch {
public:
    LayoutWatch() = default;
    // A copied canvas has not been laid out yet.
    LayoutWatch(const LayoutWatch&) {}
    LayoutWatch& operator=(const LayoutWatch&) {
        dirty_ = true;
        return *this;
    }

    void MarkDirty() { dirty_ = true; }

    // Whether the root canvas must be laid out again.
    bool Changed(const Canvas& canvas) const;
    // After a pass over it: what the pass read becomes the inputs seen.
    void Seen(const Canvas& canvas);

private:
    using Key = std::array<float, 16>;
    struct Source {
        Ref<Behaviour> Item;
        std::uint32_t Kind = 0;
        Key Value{};
    };
    static Key KeyOf(const Behaviour& b, std::uint32_t kind);
    static std::uint64_t Placement(const Canvas& canvas);
    void Collect(const GameObject& go, bool readByParent);

    bool dirty_ = true;
    int width_ = 0;
    int height_ = 0;
    float scale_ = 0.0f;
    int mode_ = -1;
    std::uint64_t placement_ = 0;
    std::vector<Source> sources_;
};

}  // namespace quillon::platform
