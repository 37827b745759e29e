/*
 * Runs an engine's scenes: the build list, the queue of loads and unloads, and the loaded scenes
 * that own their root objects. The static SceneManager calls check their input and queue work on
 * the running engine's SceneSystem, and Advance carries it out later, so a scene is not yet loaded
 * when LoadScene returns. A load builds the scene with the lifecycle held, activates its roots,
 * finishes its operation and then tells the listeners. A Scene is just a number looked up on each
 * call; unloading keeps the record, so old handles still resolve.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneSystem.h"
#include "platform/log/RunGuarded.h"

namespace quillon::platform {
namespace detail {

// Defined here, where GameObject is complete: the record owns its roots through unique_ptr, which
// cannot delete a type that is only declared.
SceneRecord::SceneRecord() = default;
SceneRecord::~SceneRecord() = default;

// Begins with an empty loaded scene, so there is an active scene before the first load. Its build
// index of -1 marks it as not from the build list.
SceneSystem::SceneSystem(Engine& engine) : engine_(engine) {
    SceneRecord* initial = NewRecord("Untitled", "", -1);
    initial->Loaded = true;
    loaded_.push_back(initial);
    active_ = initial;
}

SceneSystem::~SceneSystem() = default;

SceneRecord* SceneSystem::NewRecord(std::string name, std::string path, int buildIndex) {
    auto record = std::make_unique<SceneRecord>();
    // A handle is the record's position plus one, which leaves 0, the handle of a default Scene,
    // to mean no scene.
    record->Handle = static_cast<int>(records_.size()) + 1;
    record->Name = std::move(name);
    record->Path = std::move(path);
    record->BuildIndex = buildIndex;
    records_.push_back(std::move(record));
    return records_.back().get();
}

// Finds unloaded scenes too, so callers that need a live one must check Loaded themselves.
SceneRecord* SceneSystem::Record(int handle) const {
    if (handle <= 0 || handle > static_cast<int>(records_.size())) return nullptr;
    return records_[static_cast<std::size_t>(handle - 1)].get();
}

bool SceneSystem::SetActive(SceneRecord* record) {
    if (!record || !record->Loaded || record->DontDestroyOnLoad) return false;
    active_ = record;
    return true;
}

// Made on first use and kept out of loaded_. A Single load therefore does not unload it, and
// SceneCount does not count it.
SceneRecord* SceneSystem::DontDestroyScene() {
    if (!dontDestroy_) {
        dontDestroy_ = NewRecord("DontDestroyOnLoad", "", -1);
        dontDestroy_->Loaded = true;
        dontDestroy_->DontDestroyOnLoad = true;
    }
    return dontDestroy_;
}

std::vector<GameObject*> SceneSystem::AllRoots() const {
    std::vector<GameObject*> roots;
    AllRoots(roots);
    return roots;
}

void SceneSystem::AllRoots(std::vector<GameObject*>& out) const {
    // The previous contents of `out` are dropped; roots come in scene load order, with the
    // persistent ones last.
    out.clear();
    for (SceneRecord* r : loaded_) {
        for (auto& go : r->Roots) out.push_back(go.get());
    }
    if (dontDestroy_) {
        for (auto& go : dontDestroy_->Roots) out.push_back(go.get());
    }
}

int SceneSystem::Register(std::string name, std::string path, SceneManager::Builder builder) {
    build_.push_back(Definition{std::move(name), std::move(path), std::move(builder)});
    return static_cast<int>(build_.size()) - 1;
}

// The first entry that matches in either way wins, so an earlier entry's name goes before a later
// entry's path.
int SceneSystem::FindBuild(std::string_view nameOrPath) const {
    for (std::size_t i = 0; i < build_.size(); ++i) {
        if (build_[i].Path == nameOrPath || build_[i].Name == nameOrPath) return static_cast<int>(i);
    }
    return -1;
}

int SceneSystem::BuildIndexByPath(std::string_view path) const {
    for (std::size_t i = 0; i < build_.size(); ++i) {
        if (build_[i].Path == path) return static_cast<int>(i);
    }
    return -1;
}

void SceneSystem::QueueLoad(int buildIndex, LoadSceneMode mode, AsyncOperationPtr op) {
    Op o;
    o.Load = true;
    o.BuildIndex = buildIndex;
    o.Mode = mode;
    // A null operation marks a plain load, which Advance does not hold back.
    o.Async = std::move(op);
    ops_.push_back(std::move(o));
}

AsyncOperationPtr SceneSystem::QueueUnload(SceneRecord* record) {
    auto op = std::make_shared<AsyncOperation>();
    Op o;
    o.Load = false;
    o.Async = op;
    // Keeps the handle and not the pointer; Advance looks the record up again and checks that it
    // is still loaded.
    o.Target = record->Handle;
    ops_.push_back(std::move(o));
    return op;
}

void SceneSystem::Advance() {
    // An async load held before activation holds back the async operations queued after it.
    // Operations queued meanwhile (by a scene's build, a listener, an OnDestroy) wait for the
    // next frame, so a listener that always loads again cannot keep this frame going forever.
    bool held = false;
    // Fixed before the loop, so operations added while it runs are left for the next call.
    const std::size_t count = ops_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (ops_[i].Done) continue;
        if (ops_[i].Async && held) continue;
        // A copy, because the work below may queue operations, and growing ops_ would leave a
        // reference dangling.
        Op op = ops_[i];
        if (op.Load) {
            if (op.Async) {
                // A held load shows 0.9 and is not marked Done, so it stays queued and is tried
                // again on the next Advance.
                op.Async->SetProgress(0.9f);
                if (!op.Async->AllowSceneActivation) {
                    held = true;
                    continue;
                }
            }
            ops_[i].Done = true;
            DoLoad(op);
        } else {
            ops_[i].Done = true;
            SceneRecord* record = Record(op.Target);
            // An earlier Single load in the queue may already have unloaded this scene. The
            // operation finishes either way, so nobody waits on it forever.
            if (record && record->Loaded) DoUnload(record);
            op.Async->Finish();
        }
    }
    std::erase_if(ops_, [](const Op& o) { return o.Done; });
}

void SceneSystem::DoLoad(const Op& op) {
    const Definition& def = build_[static_cast<std::size_t>(op.BuildIndex)];
    if (op.Mode == LoadSceneMode::Single) {
        // A copy, because DoUnload erases from loaded_ during the loop. The old scenes go before
        // the new record exists, so their unload listeners can find no active scene.
        auto loaded = loaded_;
        for (SceneRecord* r : loaded) DoUnload(r);
    }
    SceneRecord* record = NewRecord(def.Name, def.Path, op.BuildIndex);
    record->Loaded = true;
    loaded_.push_back(record);
    // An Additive load leaves the active scene alone unless there is none.
    if (op.Mode == LoadSceneMode::Single || !active_ || !active_->Loaded) active_ = record;

    // Saved and put back instead of cleared, so a load run inside another leaves the outer scene's
    // value in place.
    SceneRecord* previousBuilding = building_;
    building_ = record;
    // Must be paired with ReleaseLifecycle below. The builder runs under RunGuarded between them,
    // since an exception that got out would skip the release and leave building_ set.
    engine_.HoldLifecycle();
    if (def.Build) {
        RunGuarded([&def] { return fmt::format("Building scene '{}' failed", def.Name); },
                   [&] { def.Build(Scene(record->Handle)); });
    }
    engine_.ReleaseLifecycle();
    building_ = previousBuilding;

    // Activation may run code that adds or moves roots, so it walks a copy of the list.
    std::vector<GameObject*> roots;
    for (auto& go : record->Roots) roots.push_back(go.get());
    for (GameObject* go : roots) {
        // A root that an earlier activation moved to another scene is passed over.
        if (go->GetScene().Handle() == record->Handle) engine_.ActivateTree(go);
    }
    // The operation finishes before the listeners run, so they already see it as done.
    if (op.Async) op.Async->Finish();
    // A copy, so listeners may add or remove listeners. One removed during this round is still
    // called in it.
    auto listeners = loadedListeners_;
    for (auto& [id, listener] : listeners) {
        RunGuarded("sceneLoaded listener failed", [&] { listener(Scene(record->Handle), op.Mode); });
    }
}

void SceneSystem::DoUnload(SceneRecord* record) {
    // Objects are destroyed while the scene is still marked loaded and listed, so code run by
    // their destruction can still find it.
    engine_.DestroySceneObjects(*record);
    record->Loaded = false;
    std::erase(loaded_, record);
    // The active scene falls back to the one loaded longest, or to none when this was the last.
    if (active_ == record) active_ = loaded_.empty() ? nullptr : loaded_.front();
    auto listeners = unloadedListeners_;
    for (auto& [id, listener] : listeners) {
        // The record outlives the unload, so listeners can still read the scene's name and path,
        // though IsLoaded is false.
        RunGuarded("sceneUnloaded listener failed", [&] { listener(Scene(record->Handle)); });
    }
}

void SceneSystem::AddRoot(SceneRecord* scene, std::unique_ptr<GameObject> go) {
    // A null scene means the current creation target.
    if (!scene) scene = CreationTarget();
    if (!scene) throw std::logic_error("No scene to put the object in");
    go->parent_ = nullptr;
    // The whole tree takes the new scene, not just the root, so children report the scene that
    // owns them.
    go->SetSceneRecursive(scene);
    scene->Roots.push_back(std::move(go));
}

// Hands ownership to the caller, and gives null when the object is not among its scene's roots, as
// for a child. Its scene_ still names the old scene until AddRoot sets it.
std::unique_ptr<GameObject> SceneSystem::TakeRoot(GameObject* go) {
    SceneRecord* scene = go->scene_;
    if (!scene) return nullptr;
    auto it = std::find_if(scene->Roots.begin(), scene->Roots.end(), [go](auto& p) { return p.get() == go; });
    if (it == scene->Roots.end()) return nullptr;
    auto owned = std::move(*it);
    scene->Roots.erase(it);
    return owned;
}

void SceneSystem::MoveRoot(GameObject* go, SceneRecord* target) {
    if (!go || !target || go->scene_ == target) return;
    auto owned = TakeRoot(go);
    if (owned) AddRoot(target, std::move(owned));
}

// Drops queued operations first so that none runs afterwards. Unlike DoUnload it calls no
// listeners and leaves the records marked loaded.
void SceneSystem::DestroyAll() {
    ops_.clear();
    auto loaded = loaded_;
    // The persistent scene is not in loaded_, so it is added to the copy, and its objects go last.
    if (dontDestroy_) loaded.push_back(dontDestroy_);
    for (SceneRecord* r : loaded) engine_.DestroySceneObjects(*r);
}

DisposablePtr SceneSystem::AddLoaded(std::function<void(Scene, LoadSceneMode)> listener) {
    int id = nextListenerId_++;
    loadedListeners_.emplace_back(id, std::move(listener));
    // Holds the system weakly, so disposing after the system is gone does nothing. Removal goes by
    // id, as std::function objects cannot be compared with each other.
    return MakeDisposable([self = std::weak_ptr<SceneSystem*>(self_), id] {
        if (auto alive = self.lock()) std::erase_if((*alive)->loadedListeners_, [id](auto& l) { return l.first == id; });
    });
}

DisposablePtr SceneSystem::AddUnloaded(std::function<void(Scene)> listener) {
    int id = nextListenerId_++;
    unloadedListeners_.emplace_back(id, std::move(listener));
    return MakeDisposable([self = std::weak_ptr<SceneSystem*>(self_), id] {
        if (auto alive = self.lock()) std::erase_if((*alive)->unloadedListeners_, [id](auto& l) { return l.first == id; });
    });
}

}  // namespace detail

namespace {

// Throws without a running engine, where the methods of Scene give default values instead.
detail::SceneSystem& Sys() {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("SceneManager used without a running engine");
    return engine->Scenes();
}

bool CheckIndex(int buildIndex) {
    if (buildIndex >= 0 && buildIndex < Sys().BuildCount()) return true;
    Log::Error(fmt::format("Scene with build index {} cannot be loaded: it is not in the build list; nothing is "
                           "loaded. Add the scene to content/scenes/build.json or use an index below {}",
                           buildIndex, Sys().BuildCount()));
    return false;
}

int IndexOf(std::string_view nameOrPath) {
    int index = Sys().FindBuild(nameOrPath);
    if (index < 0) {
        Log::Error(fmt::format("Scene '{}' cannot be loaded: it is not in the build list; nothing is loaded. Add the "
                               "scene to content/scenes/build.json or check its name",
                               nameOrPath));
    }
    return index;
}

}  // namespace

int SceneManager::RegisterScene(std::string name, std::string path, Builder builder) {
    return Sys().Register(std::move(name), std::move(path), std::move(builder));
}
int SceneManager::SceneCountInBuildSettings() { return Sys().BuildCount(); }
int SceneManager::GetBuildIndexByScenePath(std::string_view path) { return Sys().BuildIndexByPath(path); }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (CheckIndex(buildIndex)) Sys().QueueLoad(buildIndex, mode, nullptr);
}
void SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    int index = IndexOf(nameOrPath);
    if (index >= 0) Sys().QueueLoad(index, mode, nullptr);
}
// Gives null for an index outside the build list, so callers must check before using the
// operation.
AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!CheckIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    Sys().QueueLoad(buildIndex, mode, op);
    return op;
}
AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    int index = IndexOf(nameOrPath);
    return index >= 0 ? LoadSceneAsync(index, mode) : nullptr;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    detail::SceneRecord* record = Sys().Record(scene.Handle());
    if (!record || !record->Loaded || record->DontDestroyOnLoad) {
        Log::Error("UnloadSceneAsync: the scene is not loaded; nothing is unloaded and no operation is returned. Unload a loaded scene");
        return nullptr;
    }
    // Counts scenes loaded at this moment: neither a load still queued nor the persistent scene
    // makes up for the last one.
    if (Sys().Loaded().size() <= 1) {
        Log::Error(fmt::format("UnloadSceneAsync: '{}' is the last loaded scene; it stays loaded. Load another scene "
                               "before unloading this one",
                               record->Name));
        return nullptr;
    }
    return Sys().QueueUnload(record);
}
AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view nameOrPath) {
    // A path match is preferred; the name is tried only when no loaded scene has that path.
    Scene scene = GetSceneByPath(nameOrPath);
    if (!scene.IsLoaded()) scene = GetSceneByName(nameOrPath);
    return UnloadSceneAsync(scene);
}

Scene SceneManager::GetActiveScene() {
    auto* active = Sys().Active();
    return active ? Scene(active->Handle) : Scene();
}
bool SceneManager::SetActiveScene(Scene scene) { return Sys().SetActive(Sys().Record(scene.Handle())); }
int SceneManager::SceneCount() { return static_cast<int>(Sys().Loaded().size()); }
Scene SceneManager::GetSceneAt(int index) {
    auto& loaded = Sys().Loaded();
    if (index < 0 || index >= static_cast<int>(loaded.size())) return Scene();
    return Scene(loaded[static_cast<std::size_t>(index)]->Handle);
}
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto* r : Sys().Loaded()) {
        if (r->Name == name) return Scene(r->Handle);
    }
    return Scene();
}
Scene SceneManager::GetSceneByPath(std::string_view path) {
    for (auto* r : Sys().Loaded()) {
        // Scenes without a path, such as the initial one, are never matched, so an empty search
        // finds nothing.
        if (!r->Path.empty() && r->Path == path) return Scene(r->Handle);
    }
    return Scene();
}
Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto* r : Sys().Loaded()) {
        if (r->BuildIndex == buildIndex) return Scene(r->Handle);
    }
    return Scene();
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene scene) {
    // Templates are left alone without an error.
    if (!go || go->IsTemplate()) return;
    if (go->Parent()) {
        Log::Error("MoveGameObjectToScene: only root objects can be moved; the object stays where it is. Unparent it first");
        return;
    }
    detail::SceneRecord* target = Sys().Record(scene.Handle());
    // The persistent scene passes this test, so objects can be moved into it through its handle.
    if (!target || !target->Loaded) {
        Log::Error("MoveGameObjectToScene: the scene is not loaded; the object stays where it is. Move it into a loaded scene");
        return;
    }
    Sys().MoveRoot(go, target);
}

DisposablePtr SceneManager::AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener) {
    return Sys().AddLoaded(std::move(listener));
}
DisposablePtr SceneManager::AddSceneUnloaded(std::function<void(Scene)> listener) {
    return Sys().AddUnloaded(std::move(listener));
}

// --- Scene ---

detail::SceneRecord* Scene::Record() const {
    // Looked up afresh on each call, so a handle reads as invalid once no engine is running.
    Engine* engine = Engine::Current();
    return engine ? engine->Scenes().Record(handle_) : nullptr;
}
// Stays true after unloading, as the record remains; use IsLoaded to ask whether the scene is
// live.
bool Scene::IsValid() const { return Record() != nullptr; }
bool Scene::IsLoaded() const {
    auto* r = Record();
    return r && r->Loaded;
}
std::string Scene::Name() const {
    auto* r = Record();
    return r ? r->Name : std::string();
}
std::string Scene::Path() const {
    auto* r = Record();
    return r ? r->Path : std::string();
}
int Scene::BuildIndex() const {
    auto* r = Record();
    return r ? r->BuildIndex : -1;
}
int Scene::RootCount() const {
    auto* r = Record();
    return r ? static_cast<int>(r->Roots.size()) : 0;
}
// The pointers are borrowed from the scene, which owns the objects. The list is a snapshot and
// does not follow later changes.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (auto* r = Record()) {
        for (auto& go : r->Roots) roots.push_back(go.get());
    }
    return roots;
}

}  // namespace quillon::platform
