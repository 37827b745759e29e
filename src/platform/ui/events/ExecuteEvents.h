#pragma once

#include <exception>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/ui/events/EventHandlers.h"

namespace quillon::platform {

// Sends UI events to handler components. A handler is a component implementing the interface;
// a behaviour counts only while active and enabled. A handler that throws is logged and the
// others still run.
class ExecuteEvents {
public:
    template <class Handler>
    static bool HasHandler(const GameObject* go) {
        if (!go || !go->ActiveInHierarchy()) return false;
        for (auto& c : go->Components()) {
            if (dynamic_cast<Handler*>(c.get()) && Usable(c.get())) return true;
        }
        return false;
    }

    // The first object from `go` upwards that has a handler; null when none.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->Parent()) {
            if (HasHandler<Handler>(g)) return g;
        }
        return nullptr;
    }

    // Calls `fn(handler)` on each handler of `go`; true when there was one.
    template <class Handler, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!HasHandler<Handler>(go)) return false;
        // Handlers may add or destroy components: collect weak handles first (in place for the
        // usual few, so an event allocates nothing).
        constexpr std::size_t IN_PLACE = 8;
        Ref<Component> first[IN_PLACE];
        std::size_t count = 0;
        std::vector<Ref<Component>> more;
        for (auto& c : go->Components()) {
            if (!dynamic_cast<Handler*>(c.get()) || !Usable(c.get())) continue;
            if (count < IN_PLACE) {
                first[count] = Ref<Component>(c.get());
            } else {
                more.emplace_back(c.get());
            }
            ++count;
        }
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = i < IN_PLACE ? first[i].Get() : more[i - IN_PLACE].Get();
            if (!c || !Usable(c)) continue;
            Engine::RunComponentCall(c, "UI event", [&] { fn(*dynamic_cast<Handler*>(c)); });
        }
        return count > 0;
    }

    // Executes on the first object from `go` upwards that has a handler; returns that object.
    template <class Handler, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* target = GetEventHandler<Handler>(go);
        if (target) Execute<Handler>(target, fn);
        return target;
    }

private:
    static bool Usable(const Component* c) {
        auto* b = dynamic_cast<const Behaviour*>(c);
        return !b || b->IsActiveAndEnabled();
    }
};

}  // namespace quillon::platform
