#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quillon::platform {

class GameObject;

namespace detail {

class SceneSystem;

struct SceneRecord {
    SceneRecord();
    ~SceneRecord();
    int Handle = 0;
    std::string Name;
    std::string Path;
    int BuildIndex = -1;
    bool Loaded = false;
    bool DontDestroyOnLoad = false;
    std::vector<std::unique_ptr<GameObject>> Roots;
};

}  // namespace detail

// A value handle to a scene of the running engine. A default or unloaded scene reads as not loaded.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    int Handle() const { return handle_; }
    bool IsValid() const;
    bool IsLoaded() const;
    std::string Name() const;
    std::string Path() const;
    int BuildIndex() const;
    int RootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    detail::SceneRecord* Record() const;
    int handle_ = 0;
};

}  // namespace quillon::platform
