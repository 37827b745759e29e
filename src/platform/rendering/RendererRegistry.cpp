/*
 * Keeps the list of enabled renderers and works out which of them a camera sees. UpdateVisibility
 * first turns the cameras into plane sets, then compares each renderer's result with its stored
 * flag, and raises the calls last, once the list is no longer being walked. Each renderer stores
 * its own position in the list, so Add and Remove need no search, but the position and the list
 * must change together.
 */
#include "platform/rendering/RendererRegistry.h"

#include <array>
#include <cmath>
#include <exception>

#include "platform/loop/Engine.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"

namespace quillon::platform {

namespace {

using Planes = std::array<glm::vec4, 6>;

// The six planes of the camera's view volume, facing inwards (a point p is inside when
// dot(plane, (p, 1)) >= 0 for all of them).
Planes ViewPlanes(const Camera& camera) {
    const Matrix4x4 m = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    // glm matrices are indexed by column first, so a row is gathered from the same component of
    // each column.
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 w = row(3);
    // A clip-space point is inside when -w <= x <= w, which gives the two planes w + x and w - x;
    // y and z work alike. The z pair takes clip depth to run from -w to w.
    Planes planes = {w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
    for (glm::vec4& p : planes) {
        // Scales each plane to a unit normal, so its dot product is a true distance. A plane with
        // no normal is left alone to avoid dividing by zero.
        const float length = glm::length(Vector3(p));
        if (length > 0.0f) p /= length;
    }
    return planes;
}

bool BoxInside(const Planes& planes, const Bounds& bounds) {
    const Vector3 c = bounds.Center();
    const Vector3 e = bounds.Extents();
    for (const glm::vec4& p : planes) {
        // The box's corner furthest along the plane's normal.
        const Vector3 n(p);
        // How far the box extends from its centre along the normal. With normal (1, 0, 0), plane w
        // = 1, centre x = -3 and extent 1 the sum is -3 + 1 + 1 = -1, so the box is outside; with
        // extent 2 it is 0, and touching counts as inside.
        const float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
        if (glm::dot(n, c) + p.w + reach < 0.0f) return false;
    }
    return true;
}

// Layers outside 0 to 31 are on no mask, and the range test keeps the shift defined. Mask 5
// (binary 101) holds layers 0 and 2; -1 holds all 32.
bool OnLayer(int mask, int layer) {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace

RendererRegistry::RendererRegistry(Engine& engine) {
    renderers_.reserve(64);
    // The callback holds this object's address, so the registry must stay in place while the hook
    // can run.
    hook_ = engine.AddPhaseHook(EnginePhase::Draw, [this] { UpdateVisibility(); });
}

RendererRegistry* RendererRegistry::Current(bool make) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return make ? &e->Service<RendererRegistry>() : e->FindService<RendererRegistry>();
}

bool RendererRegistry::InView(const Camera& camera, const Bounds& bounds) {
    return BoxInside(ViewPlanes(camera), bounds);
}

void RendererRegistry::Add(Renderer* renderer) {
    // Adding a listed renderer again does nothing, so the list holds no duplicates.
    if (renderer->registry_.Index >= 0) return;
    renderer->registry_.Index = static_cast<int>(renderers_.size());
    renderer->registry_.Visible = false;
    renderers_.push_back(renderer);
}

void RendererRegistry::Remove(Renderer* renderer) {
    const int index = renderer->registry_.Index;
    // Checking the slot itself as well as the range keeps a renderer listed in another registry
    // from removing a stranger here.
    if (index < 0 || static_cast<std::size_t>(index) >= renderers_.size() || renderers_[index] != renderer) return;
    Renderer* last = renderers_.back();
    renderers_[static_cast<std::size_t>(index)] = last;
    // Must come before Index is reset below: when the renderer is itself the last one, this writes
    // its own Index. Removing A from [A, B, C] gives [C, B], with C now at 0.
    last->registry_.Index = index;
    renderers_.pop_back();
    renderer->registry_.Index = -1;
    renderer->registry_.Visible = false;
}

void RendererRegistry::UpdateVisibility() {
    std::vector<View>& views = views_;
    views.clear();
    for (const Camera* camera : Camera::AllCameras()) views.push_back(View{ViewPlanes(*camera), camera->CullingMask});
    changes_.clear();
    for (Renderer* r : renderers_) {
        const GameObject* go = r->GetGameObject();
        const int layer = go ? go->Layer() : 0;
        bool visible = false;
        // With no cameras nothing is visible, and the bounds need not be computed.
        if (!views.empty()) {
            const Bounds bounds = r->WorldBounds();
            for (const View& v : views) {
                if (OnLayer(v.Mask, layer) && BoxInside(v.Planes, bounds)) {
                    visible = true;
                    break;
                }
            }
        }
        if (visible == r->registry_.Visible) continue;
        // The flag changes before any call goes out, so IsVisible already gives the new answer
        // inside OnBecameVisible and OnBecameInvisible.
        r->registry_.Visible = visible;
        changes_.push_back(Change{Ref<Renderer>(r), visible});
    }
    // Calls run after the pass: they may enable, disable or destroy renderers.
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        Renderer* r = changes_[i].Target.Get();
        GameObject* go = r ? r->GetGameObject() : nullptr;
        if (!go) continue;
        const bool visible = changes_[i].Visible;
        calls_.clear();
        // The behaviours are gathered before the first call, because a call may add or remove
        // components on this object.
        for (const auto& c : go->Components()) {
            if (dynamic_cast<Behaviour*>(c.get())) calls_.emplace_back(c.get());
        }
        for (const Ref<Component>& ref : calls_) {
            // Only behaviours were gathered, so the static cast holds. The Ref is read again right
            // before the call, and one that reads null is skipped.
            auto* b = static_cast<Behaviour*>(ref.Get());
            if (!b) continue;
            const char* call = visible ? "OnBecameVisible" : "OnBecameInvisible";
            Engine::RunComponentCall(b, call, [b, visible] {
                if (visible) {
                    b->OnBecameVisible();
                } else {
                    b->OnBecameInvisible();
                }
            });
        }
    }
    changes_.clear();
    calls_.clear();
}

}  // namespace quillon::platform
