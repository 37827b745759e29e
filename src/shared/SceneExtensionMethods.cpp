/*
 * Collects the objects of a loaded scene that sit on a given layer. Each root is tested by itself,
 * then its hierarchy is walked for the rest. The overload taking a name resolves it to a layer
 * number and hands over to the numeric one.
 */
#include "shared/SceneExtensionMethods.h"

#include "platform/object/LayerMask.h"

namespace quillon {

using platform::GameObject;

bool SceneExtensionMethods::CheckLoaded(const platform::Scene& scene) {
    if (scene.IsLoaded()) return true;
    platform::Log::Error("Cannot call Scene Extenstion Method with a scene that is not loaded.");
    return false;
}

std::optional<std::vector<GameObject*>> SceneExtensionMethods::FindAllGameObjectsWithLayer(const platform::Scene& scene,
                                                                                         int layer) {
    if (!CheckLoaded(scene)) return std::nullopt;
    std::vector<GameObject*> found;
    found.reserve(100);
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (root->Layer() == layer) found.push_back(root);
        // Nothing below an inactive root is active in the hierarchy, so there is nothing to walk.
        if (!root->ActiveInHierarchy()) continue;
        root->Walk(false, [&](const GameObject& go) {
            // The root was already tested above, so it is skipped here to avoid listing it twice.
            if (&go != root && go.Layer() == layer) found.push_back(const_cast<GameObject*>(&go));
            return true;
        });
    }
    return found;
}

std::optional<std::vector<GameObject*>> SceneExtensionMethods::FindAllGameObjectsWithLayer(
    const platform::Scene& scene, std::string_view layerName) {
    const int layer = platform::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        // An unloaded scene still logs and gives no result, even when the name is unknown.
        if (!CheckLoaded(scene)) return std::nullopt;
        return std::vector<GameObject*>{};
    }
    return FindAllGameObjectsWithLayer(scene, layer);
}

}  // namespace quillon
