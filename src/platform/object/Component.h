#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/ComponentRegistry.h"
#include "platform/reactive/Disposable.h"
#include "platform/object/Object.h"

namespace quillon::platform {

class GameObject;
class Transform;

// A part of a game object. Concrete types put QUILLON_COMPONENT(Type) in their class body.
// The component queries below are defined in GameObject.h.
class Component : public Object {
public:
    Component() = default;
    // A copy belongs to no object yet and owns no subscriptions; the fields of the derived
    // type are copied by its own copy constructor.
    Component(const Component& other) : Object(other) {}
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Subscriptions bound to this component's lifetime: disposed when it is destroyed.
    CompositeDisposable& Disposables();

    virtual const ComponentType& GetType() const = 0;
    // After a tree is cloned every copy gets this, to point references inside the tree at copies.
    virtual void OnCloned(const CloneMap& map) { (void)map; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool destroying_ = false;
    std::unique_ptr<CompositeDisposable> disposables_;
};

}  // namespace quillon::platform
