#pragma once

#include <string>
#include <string_view>

namespace quillon::platform {

// Scenes from content: content/scenes/<Name>.json = {"roots": [object descriptions]} (see
// ObjectBuilder), listed in build order by content/scenes/build.json = {"scenes": ["Boot", ...]}.
// A scene is checked when it is registered (a bad file is logged with its field and registered
// empty, so that build indices stay as listed) and built by the normal scene loading.
// Scene names are the file names; scene paths are "scenes/<path>" ("scenes/Base/Block1").
class SceneLoader {
public:
    // Reads the project's layer settings (LayerSettings), then registers every listed scene with
    // the running engine; returns how many were listed, or -1 (logged) when the build list is
    // missing or malformed.
    static int RegisterBuildScenes();
    // Registers one scene by its path under content/scenes, without extension; returns its build
    // index, or -1 (logged) when the file is missing.
    static int RegisterScene(std::string_view scenePath);
};

}  // namespace quillon::platform
