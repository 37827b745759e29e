/*
 * Builds and tears down the tree of game objects, and finds live objects by name, path or tag. New
 * objects get their Transform through Attach, which stores the component and then hands it to the
 * engine unless the object is a template or being destroyed. Activity is a property of the whole
 * parent chain, so SetActive calls the engine just when the effective state changes. The static
 * searches start from the scene system's roots and skip inactive subtrees.
 */
#include "platform/object/GameObject.h"

#include <fmt/format.h>
#include <stdexcept>

#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneSystem.h"

namespace quillon::platform {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components (the transform last).
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("GameObject::Create needs a running engine");
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    // Ownership moves to the scene system on the next line, so the raw pointer is taken first. The
    // root is handed over before its Transform is attached, because attaching may already activate
    // the component.
    GameObject* raw = go.get();
    engine->Scenes().AddRoot(nullptr, std::move(go));
    raw->AddComponent<Transform>();
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    go->template_ = true;
    go->AddComponent<Transform>();
    return go;
}

GameObject* GameObject::CreateChild(std::string name) {
    std::unique_ptr<GameObject> child(new GameObject(std::move(name)));
    GameObject* raw = child.get();
    // These fields must be set before AddComponent below: Attach reads the template and destroying
    // flags to decide whether the engine hears of the Transform.
    child->template_ = template_;
    child->parent_ = this;
    child->scene_ = scene_;
    child->layer_ = layer_;
    // A child added while this object is being destroyed goes with it and gets no life cycle.
    child->destroying_ = destroying_;
    child->destroyRequested_ = destroying_;
    children_.push_back(std::move(child));
    raw->AddComponent<Transform>();
    return raw;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (!go->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag changes, to compare with the state after it. Under an inactive parent,
    // switching a child on gives false both times, so the engine is not called; the flag takes
    // effect once the parent becomes active.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    TreeChanged();
    bool now = ActiveInHierarchy();
    if (template_ || was == now) return;
    Engine* engine = Engine::Current();
    if (!engine) return;
    if (now) engine->ActivateTree(this);
    else engine->DeactivateTree(this);
}

Scene GameObject::GetScene() const { return scene_ ? Scene(scene_->Handle) : Scene(); }

void GameObject::SetSceneRecursive(detail::SceneRecord* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    // Caches the first Transform attached; a later one is stored as a component but does not
    // replace it.
    if (!transform_) {
        if (auto* t = dynamic_cast<Transform*>(raw)) transform_ = t;
    }
    // Stored before the engine is told, so code run during activation can already find the
    // component on its object. Registration comes before activation.
    components_.push_back(std::move(component));
    if (template_ || destroying_) return;
    TreeChanged(raw);
    Engine* engine = Engine::Current();
    if (!engine) return;
    engine->RegisterComponent(raw);
    engine->ActivateComponent(raw);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    return AddComponent(ComponentRegistry::Create(typeName));
}

DisposablePtr GameObject::AddDestroyedListener(std::function<void()> listener) {
    // Removal goes by id rather than position, since erasing other listeners shifts the entries.
    // The handle holds a Ref and checks it, so disposing it after the object is gone does nothing.
    int id = nextListenerId_++;
    destroyedListeners_.emplace_back(id, std::move(listener));
    Ref<GameObject> self(this);
    return MakeDisposable([self, id] {
        if (GameObject* go = self.Get()) {
            std::erase_if(go->destroyedListeners_, [id](auto& l) { return l.first == id; });
        }
    });
}

std::vector<GameObject*> AllRootObjects() {
    Engine* engine = Engine::Current();
    return engine ? engine->Scenes().AllRoots() : std::vector<GameObject*>{};
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    auto roots = AllRootObjects();
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        // "/Root/Child/Leaf" loses its leading slash, then splits into first "Root" and rest
        // "Child/Leaf", which the root's Transform resolves. "/Root" leaves rest empty and matches
        // the root itself.
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* root : roots) {
            if (root->Name() != first || !root->ActiveInHierarchy()) continue;
            if (rest.empty()) return root;
            Transform* t = root->GetTransform()->Find(rest);
            // A missing or inactive target does not end the search: another root of the same name
            // may still hold the path.
            if (t && t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
        }
        return nullptr;
    }
    for (GameObject* root : roots) {
        GameObject* found = nullptr;
        root->Walk(false, [&](const GameObject& go) {
            if (go.Name() == nameOrPath) found = const_cast<GameObject*>(&go);
            // Returning false stops the walk at the first match, so the result is the earliest in
            // pre-order within the earliest matching root.
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* root : AllRootObjects()) {
        GameObject* found = nullptr;
        root->Walk(false, [&](const GameObject& go) {
            if (go.CompareTag(tag)) found = const_cast<GameObject*>(&go);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : AllRootObjects()) {
        root->Walk(false, [&](const GameObject& go) {
            if (go.CompareTag(tag)) out.push_back(const_cast<GameObject*>(&go));
            // Always continues, so every active match is collected, in root order and then
            // pre-order.
            return true;
        });
    }
    return out;
}

}  // namespace quillon::platform
