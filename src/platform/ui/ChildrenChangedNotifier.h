#pragma once

#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/reactive/Event.h"
#include "platform/object/Ref.h"

namespace quillon::platform {

class GameObject;

// Behaviours that want to hear when the children of their object change.
class IChildrenChangedHandler {
public:
    virtual ~IChildrenChangedHandler() = default;
    virtual void OnTransformChildrenChanged() = 0;
};

// Watches the children of its object (added, removed, reordered) and raises ChildrenChanged,
// then calls OnTransformChildrenChanged of the enabled handlers on the same object. The UI pass
// checks before Update and after LateUpdate each frame; Check() looks at once.
class ChildrenChangedNotifier final : public Behaviour {
    QUILLON_COMPONENT(ChildrenChangedNotifier)

public:
    ChildrenChangedNotifier() = default;
    ChildrenChangedNotifier(const ChildrenChangedNotifier& other) : Behaviour(other) {}

    Event<> ChildrenChanged;

    // True (and the listeners called) when the children differ from the last look.
    bool Check();

    void OnEnable() override;

private:
    std::vector<int> last_;  // instance ids of the children
    std::vector<int> scratch_;
    std::vector<Ref<Behaviour>> handlers_;  // kept for its capacity
    bool checking_ = false;
};

}  // namespace quillon::platform
