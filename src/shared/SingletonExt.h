#pragma once

#include <stdexcept>

#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace quillon {

class SingletonExt {
public:
    SingletonExt() = delete;

    // Registers `component` in the caller's static slot. A slot already holding a live
    // component keeps it: the newcomer's whole object is destroyed and the result is false.
    // A null component is a programming error.
    template <class T>
    static bool TryCreateSingletonInstance(T* component, platform::Ref<T>& slot, bool keepAcrossSceneLoads) {
        if (!component) throw std::invalid_argument("singleton");
        if (T* live = slot.Get(); live && live != component) {
            platform::Object::Destroy(component->GetGameObject());
            return false;
        }
        slot = component;
        if (keepAcrossSceneLoads) platform::Object::DontDestroyOnLoad(component);
        return true;
    }
};

}  // namespace quillon
