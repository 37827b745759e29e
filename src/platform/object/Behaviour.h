#pragma once

#include <type_traits>

#include "platform/object/Component.h"
#include "platform/loop/Routine.h"

namespace quillon::platform {

class Collider;

// A component with an enabled flag and the life-cycle calls the frame loop makes. Every call is
// guarded: an exception is logged at exception level and the frame goes on.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and OnEnable has run.
    bool IsActiveAndEnabled() const { return enabledActive_; }
    bool HasStarted() const { return started_; }

    // Runs the routine to its first wait now; it belongs to this behaviour and stops when the
    // object is hidden or the behaviour is destroyed. On an inactive object nothing starts
    // (a warning is logged) and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    std::size_t RunningRoutineCount() const { return routines_.size(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // Called by the physics and particle modules.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnParticleCollision(GameObject& other) { (void)other; }
    // Called by the renderers of the object when an enabled camera starts or stops seeing them.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

private:
    friend class Engine;
    friend struct detail::RoutineCore;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledActive_ = false;
    bool startQueued_ = false;
    bool registered_ = false;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
    int fixedSlot_ = -1;
    int startSlot_ = -1;
    std::vector<detail::RoutineCore*> routines_;
};

template <class T>
const ComponentType& ComponentTypeOf() {
    static ComponentType& type = ComponentRegistry::Register<T>();
    return type;
}

template <class T>
ComponentType& ComponentRegistry::Register() {
    static ComponentType type = [] {
        ComponentType t;
        t.Name = std::string(T::StaticTypeName());
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            t.Create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
            t.Clone = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            t.IsBehaviour = true;
            t.HasUpdate = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
            t.HasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
            t.HasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
        }
        return t;
    }();
    static bool added = (Add(type), true);
    (void)added;
    return type;
}

template <class T>
void ComponentRegistry::RegisterBoolMethod(std::string name, bool (T::*method)()) {
    Register<T>().BoolMethods[std::move(name)] = [method](Component& c) { return (static_cast<T&>(c).*method)(); };
}

template <class T>
void ComponentRegistry::RegisterBoolMethod(std::string name, bool (T::*method)() const) {
    Register<T>().BoolMethods[std::move(name)] = [method](Component& c) {
        return (static_cast<const T&>(c).*method)();
    };
}

}  // namespace quillon::platform
