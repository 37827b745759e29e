#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/object/Ref.h"
#include "platform/text/TextFormat.h"

namespace quillon {

// Base of the scene singletons (T is the deriving component, which carries QUILLON_COMPONENT).
//
// The first component of the type to be created registers itself; a later one removes its own
// component (only the component, never its object). Instance() with none registered, or with
// the registered one destroyed, logs an error and makes a default object named after the type.
// Deriving types that override Awake call MonoSingleton<T>::Awake() first and stop when
// IsSingletonInstance() is false, so a duplicate never acts.
template <class T>
class MonoSingleton : public platform::Behaviour {
public:
    static T& Instance() {
        if (T* live = _instance.Get()) return *live;
        platform::Log::Error(platform::Format(
            "The Instance of Singleton of type {0} was referenced before it was loaded! Make sure you loaded a scene "
            "with a instance of the singleton before any of it's dependencies. Creating default...",
            std::string(T::StaticTypeName())));
        platform::GameObject* go = platform::GameObject::Create(std::string(T::StaticTypeName()));
        T* made = go->AddComponent<T>();
        _instance = made;
        return *made;
    }

    // The registered instance, or null; never creates one.
    static T* ExistingInstance() { return _instance.Get(); }
    static bool HasInstance() { return _instance.IsAlive(); }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (T* live = _instance.Get(); live && live != self) {
            platform::Object::Destroy(this);
            return;
        }
        _instance = self;
    }

protected:
    MonoSingleton() = default;
    bool IsSingletonInstance() const { return _instance.Get() == static_cast<const T*>(this); }

private:
    static inline platform::Ref<T> _instance;
};

}  // namespace quillon
