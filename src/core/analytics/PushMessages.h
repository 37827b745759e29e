#pragma once

#include "platform/object/Behaviour.h"

namespace quillon {

// The push-messages object of the Main scene. It handles nothing itself: the event-analytics
// backend notes the push tokens and messages.
class PushMessages : public platform::Behaviour {
    QUILLON_COMPONENT(PushMessages)

public:
    void Start() override {}
};

}  // namespace quillon
