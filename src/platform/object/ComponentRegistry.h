#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillon::platform {

class CloneMap;
class Component;
class GameObject;

// What the engine knows of one component type: its name, how to make and copy one, which
// per-frame calls it has, named bool queries, and room for other modules' per-type tables.
struct ComponentType {
    std::string Name;
    std::unique_ptr<Component> (*Create)() = nullptr;  // null when not default-constructible
    std::unique_ptr<Component> (*Clone)(const Component&) = nullptr;
    bool IsBehaviour = false;
    bool HasUpdate = false;
    bool HasLateUpdate = false;
    bool HasFixedUpdate = false;
    std::unordered_map<std::string, std::function<bool(Component&)>> BoolMethods;
    // Runs on every copy once its whole tree is cloned, before the copy's own OnCloned (the
    // content layer points reflected references at the copies and wires authored listeners).
    void (*AfterClone)(Component& copy, const CloneMap& map) = nullptr;
    // Per-type data of other modules (the content layer keeps its field table here).
    std::unordered_map<std::string, std::any> Extensions;
};

// Process-wide table of component types by name. A type enters it the first time its
// description is asked for (ComponentTypeOf<T>()); Register<T>() does that explicitly.
class ComponentRegistry {
public:
    static void Add(ComponentType& type);
    static ComponentType* Find(std::string_view name);
    static std::vector<ComponentType*> All();
    // A fresh default-constructed component, or null (logged) for an unknown or abstract type.
    static std::unique_ptr<Component> Create(std::string_view name);

    template <class T>
    static ComponentType& Register();

    // Makes `Component/Method` callable by name (see CallBoolMethod).
    template <class T>
    static void RegisterBoolMethod(std::string name, bool (T::*method)());
    template <class T>
    static void RegisterBoolMethod(std::string name, bool (T::*method)() const);
};

// Calls the named parameterless bool method of the first component of the named type on `go`.
// Empty (and an error logged) when the component or the method is not there.
std::optional<bool> CallBoolMethod(GameObject& go, std::string_view componentType, std::string_view method);

// Maps originals to their copies while an object tree is cloned, so that a copied component
// can point its references at the copy instead of the template.
class CloneMap {
public:
    void Add(const void* original, void* copy) { map_[original] = copy; }
    template <class T>
    T* Find(const T* original) const {
        auto it = map_.find(static_cast<const void*>(original));
        return it == map_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The copy when `original` lies inside the cloned tree, else `original` itself.
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        T* copy = Find(original);
        return copy ? copy : original;
    }

private:
    std::unordered_map<const void*, void*> map_;
};

template <class T>
const ComponentType& ComponentTypeOf();

}  // namespace quillon::platform

// Put inside every concrete component class: names the type and makes it clonable. Life-cycle
// overrides may be public or protected.
#define QUILLON_COMPONENT(TypeName)                                                              \
    friend class ::quillon::platform::ComponentRegistry;                                         \
                                                                                                 \
public:                                                                                          \
    static constexpr std::string_view StaticTypeName() { return #TypeName; }                     \
    const ::quillon::platform::ComponentType& GetType() const override {                         \
        return ::quillon::platform::ComponentTypeOf<TypeName>();                                 \
    }                                                                                            \
                                                                                                 \
private:
