#pragma once

#include "platform/object/Behaviour.h"

namespace quillon {

// Room for push-message handling of its own; the event-analytics backend notes tokens and
// messages for now.
class PushMessages : public platform::Behaviour {
    QUILLON_COMPONENT(PushMessages)

public:
    void Start() override {}
};

}  // namespace quillon
