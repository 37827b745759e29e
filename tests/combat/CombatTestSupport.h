/*
 * Gives combat tests a world in which the combat types are registered, plus helpers that place a
 * named, tagged object at a point and, if wanted, put one component on it.
 */
#pragma once

#include <string>

#include "combat/CombatTypes.h"
#include "platform/math/MathTypes.h"
#include "platform/object/GameObject.h"
#include "support/EngineFixture.h"

namespace quillon::testing {

// An engine world with the combat types registered, and small builders for fixtures.
class CombatFixture : public EngineFixture {
protected:
    // A derived fixture that overrides SetUp has to call this one first, or it builds its objects
    // without the combat types registered.
    void SetUp() override { RegisterCombatTypes(); }

    static platform::GameObject* Make(const std::string& name, const std::string& tag = "Untagged",
                                      platform::Vector3 position = platform::Vector3(0.0f)) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->SetTag(tag);
        go->GetTransform()->SetPosition(position);
        return go;
    }
    template <class T>
    static T* MakeWith(const std::string& name, const std::string& tag = "Untagged",
                       platform::Vector3 position = platform::Vector3(0.0f)) {
        return Make(name, tag, position)->AddComponent<T>();
    }
};

}  // namespace quillon::testing
