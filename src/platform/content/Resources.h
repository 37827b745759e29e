#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/AssetRegistry.h"

namespace quillon::platform {

// The content's resource folders: data assets and templates under <content root>/assets, one
// JSON file each, addressed by their path without the extension ("Upgrades/Player/MaxHp").
// Loaded assets are cached and shared: every load of a path returns the same instance until
// UnloadAll. A file that fails to load is logged once (file and field) and reads as absent.
class Resources {
public:
    // "content" in the working directory unless set; setting it unloads everything.
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();

    // The asset at `path`, or null when there is none, it failed to load or it is not a T.
    template <class T>
    static T* Load(std::string_view path) {
        AssetRegistry::Register<T>();
        return dynamic_cast<T*>(Load(path));
    }
    static Asset* Load(std::string_view path);

    // Every asset of type T in `folder` and its subfolders ("" for all), sorted by path.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        AssetRegistry::Register<T>();
        std::vector<T*> out;
        for (Asset* asset : LoadAll(folder)) {
            if (T* typed = dynamic_cast<T*>(asset)) out.push_back(typed);
        }
        return out;
    }
    static std::vector<Asset*> LoadAll(std::string_view folder);

    // Whether a file exists for `path` (loaded or not).
    static bool Exists(std::string_view path);
    // The asset paths in `folder` and its subfolders, sorted.
    static std::vector<std::string> Paths(std::string_view folder);

    // Unloads every asset (their OnDisable runs) and forgets failed files.
    static void UnloadAll();
};

}  // namespace quillon::platform
