#pragma once

#include <array>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"

namespace quillon::platform {

class Camera;
class Component;
class Engine;
class Renderer;

// The enabled renderers of one engine (a renderer joins in OnEnable and leaves in OnDisable), so a
// frame's drawing and the visibility pass walk one list instead of the object trees.
//
// Visibility: in the Draw phase each listed renderer counts as visible while its world bounds meet
// the view of at least one enabled camera whose culling mask holds the renderer's layer. A renderer
// that turns visible raises OnBecameVisible, one that turns invisible OnBecameInvisible, on every
// behaviour of its object. A renderer starts invisible when enabled; one disabled or hidden while
// visible leaves without a call.
class RendererRegistry {
public:
    explicit RendererRegistry(Engine& engine);
    RendererRegistry(const RendererRegistry&) = delete;
    RendererRegistry& operator=(const RendererRegistry&) = delete;

    // The running engine's registry (made on first use when `make`); null without a running engine.
    static RendererRegistry* Current(bool make);

    // The enabled renderers, in no set order (a leaving renderer's place is taken by the last one).
    const std::vector<Renderer*>& Renderers() const { return renderers_; }

    // Whether `bounds` meet the view of `camera` (its near and far planes included).
    static bool InView(const Camera& camera, const Bounds& bounds);

    // The visibility pass (the Draw hook runs it each frame).
    void UpdateVisibility();

    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);

private:
    struct View {
        std::array<glm::vec4, 6> Planes;  // facing inwards
        int Mask = -1;
    };
    struct Change {
        Ref<Renderer> Target;
        bool Visible;
    };
    DisposablePtr hook_;
    std::vector<Renderer*> renderers_;
    std::vector<View> views_;            // scratch of one pass
    std::vector<Change> changes_;        // scratch of one pass
    std::vector<Ref<Component>> calls_;  // scratch of one dispatch
};

}  // namespace quillon::platform
