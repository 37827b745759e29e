#pragma once

#include <string>

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/reactive/Event.h"

namespace quillon {

// On an animated model: passes its clips' animation events on to code and scene bindings.
class AnimatorEventsRelay : public platform::Behaviour {
    QUILLON_COMPONENT(AnimatorEventsRelay)

public:
    static void Reflect(platform::Reflection<AnimatorEventsRelay>& r);
    // Makes "Peek" and "FootDown" callable by animation events.
    static void RegisterAnimationEvents();

    void Peek(const std::string& text) { AnimationEvent.Invoke(text); }
    void FootDown() { OnFootDown.Invoke(); }

    platform::Event<const std::string&> AnimationEvent;
    platform::AuthoredEvent<> OnFootDown;
};

}  // namespace quillon
