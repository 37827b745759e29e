#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/reactive/Disposable.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/object/Transform.h"

namespace quillon::platform {

// A node of a scene: a name, tag, layer, active flag, a transform and components. A scene owns
// its root objects; an object owns its components and its children. A template (CreateTemplate)
// lives outside every scene and gets no life-cycle calls; Instantiate copies it into a scene.
class GameObject final : public Object {
public:
    // A new active object at the root of the active scene (or of the scene being built).
    static GameObject* Create(std::string name = "GameObject");
    static std::unique_ptr<GameObject> CreateTemplate(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsTemplate() const { return template_; }
    Scene GetScene() const;

    // A new child at the end of this object's children (a template child for a template).
    GameObject* CreateChild(std::string name = "GameObject");

    Transform* GetTransform() const { return transform_; }
    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // By registered type name; null (logged) for an unknown type.
    Component* AddComponent(std::string_view typeName);
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object and its descendants, depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& go) {
            for (auto& c : go.components_) {
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
            return true;
        });
        return out;
    }
    // This object and its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parent_) {
            if (!includeInactive && !go->ActiveInHierarchy()) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Told of each change that can move UI elements, on live (non-template) objects: a child added,
    // moved, reordered or destroyed, the active flag changed (`component` null), or a component
    // added, destroyed, enabled or disabled (`component` is it). `changed` is the object whose
    // subtree changed. One listener for the process; the UI layout installs it.
    using TreeListener = void (*)(GameObject& changed, const Component* component);
    static void SetTreeListener(TreeListener listener) { treeListener_ = listener; }

    // Runs when the object is destroyed (after its components' OnDestroy).
    DisposablePtr AddDestroyedListener(std::function<void()> listener);

    // The first active object with this name, or at this path ("Root/Child") from a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Pre-order walk; `visit` returns false to stop. Inactive subtrees are skipped unless asked.
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) return true;
        return WalkFrom(includeInactive, visit);
    }

private:
    friend class Engine;
    friend class Transform;
    friend class Behaviour;
    friend class Object;
    friend class detail::SceneSystem;
    explicit GameObject(std::string name);

    template <class F>
    bool WalkFrom(bool includeInactive, F& visit) const {
        if (!visit(*this)) return false;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            const GameObject& child = *children_[i];
            if (!includeInactive && !child.activeSelf_) continue;
            if (!child.WalkFrom(includeInactive, visit)) return false;
        }
        return true;
    }
    void Attach(std::unique_ptr<Component> component);
    void TreeChanged(const Component* component = nullptr) {
        if (treeListener_ && !template_) treeListener_(*this, component);
    }
    void SetSceneRecursive(detail::SceneRecord* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool template_ = false;
    bool destroying_ = false;
    detail::SceneRecord* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::pair<int, std::function<void()>>> destroyedListeners_;
    int nextListenerId_ = 1;
    inline static TreeListener treeListener_ = nullptr;
};

// Copies of objects. The copy's Awake and OnEnable calls run inside Instantiate (when active).
GameObject* Instantiate(const GameObject& original);
GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// A new object built by `build` (its life cycle runs once it is complete).
GameObject* Instantiate(const std::function<void(GameObject&)>& build, Transform* parent = nullptr);
// A copy of the component's object; returns the copy's matching component.
Component* InstantiateComponent(const Component& original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation, bool worldPositionStays);

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return static_cast<T*>(InstantiateComponent(original, parent, nullptr, nullptr, worldPositionStays));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent, &position, &rotation, false));
}

inline void Destroy(Object* obj, float delaySeconds = 0.0f) { Object::Destroy(obj, delaySeconds); }
inline void DestroyImmediate(Object* obj) { Object::DestroyImmediate(obj); }
inline void DontDestroyOnLoad(Object* obj) { Object::DontDestroyOnLoad(obj); }

// Loaded scenes in load order, roots in order, depth first.
std::vector<GameObject*> AllRootObjects();

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* root : AllRootObjects()) {
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* root : AllRootObjects()) {
        auto found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace quillon::platform
