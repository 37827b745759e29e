#pragma once

#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"

namespace quillon {

// Makes copies of a template under its own object (bound to authored events).
class InstantiateChild : public platform::Behaviour {
    QUILLON_COMPONENT(InstantiateChild)

public:
    static void Reflect(platform::Reflection<InstantiateChild>& r);

    platform::Template* prefab = nullptr;

    void InstantiatePrefab();
};

}  // namespace quillon
