#pragma once

#include <filesystem>
#include <memory>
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
    // The same asset, shared: it stays alive after UnloadAll for as long as the pointer does.
    template <class T>
    static std::shared_ptr<T> LoadShared(std::string_view path) {
        AssetRegistry::Register<T>();
        return std::dynamic_pointer_cast<T>(LoadShared(path));
    }
    static std::shared_ptr<Asset> LoadShared(std::string_view path);

    // The path of the asset that content names `name` in `folder`: `name` itself when it is a
    // path, else "<folder>/<name>", else the one asset of that file name in the folder's
    // subfolders. Empty when there is none (or more than one), with the reason in `why`.
    static std::string Resolve(std::string_view name, std::string_view folder, std::string* why = nullptr);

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

    // Whether a file exists for `path` (loaded or not). Besides JSON files, a folder may hold
    // files of the kinds registered with AssetRegistry::AddFileKind (PNG textures).
    static bool Exists(std::string_view path);
    // The asset paths in `folder` and its subfolders, sorted.
    static std::vector<std::string> Paths(std::string_view folder);

    // Unloads every asset (their OnDisable runs) and forgets failed files.
    static void UnloadAll();

private:
    static std::shared_ptr<Asset> LoadFileKind(const std::string& path, const std::string& file,
                                               const AssetRegistry::FileKind& kind, const std::string& bytes);
};

}  // namespace quillon::platform
