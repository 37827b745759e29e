#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace quillon {

// Queries over one loaded scene. An unloaded scene logs an error and gives no result at all
// (an empty optional, not an empty list).
class SceneExtensionMethods {
public:
    SceneExtensionMethods() = delete;

    // Objects on `layer`, root by root: the root when it is on the layer (active or not), then its
    // active descendants on the layer, in hierarchy order; each object once.
    static std::optional<std::vector<platform::GameObject*>> FindAllGameObjectsWithLayer(const platform::Scene& scene,
                                                                                       int layer);
    // The same for the layer of that name; a name no layer has matches nothing.
    static std::optional<std::vector<platform::GameObject*>> FindAllGameObjectsWithLayer(const platform::Scene& scene,
                                                                                       std::string_view layerName);

    // The T components on the scene's active objects, root by root (a root's own, then its
    // descendants').
    template <class T>
    static std::optional<std::vector<T*>> FindAllGameObjectsOfType(const platform::Scene& scene) {
        if (!CheckLoaded(scene)) return std::nullopt;
        std::vector<T*> found;
        found.reserve(100);
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            auto components = root->GetComponentsInChildren<T>(false);
            found.insert(found.end(), components.begin(), components.end());
        }
        return found;
    }

private:
    static bool CheckLoaded(const platform::Scene& scene);
};

}  // namespace quillon
