#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"

namespace quillon {

// Shows the next step of an objective list (bound to authored events).
class ObjectiveCounter : public platform::Behaviour {
    QUILLON_COMPONENT(ObjectiveCounter)

public:
    static void Reflect(platform::Reflection<ObjectiveCounter>& r);

    void ShowNextStep(platform::GameObject* nextStep) {
        if (nextStep) nextStep->SetActive(true);
    }
};

}  // namespace quillon
