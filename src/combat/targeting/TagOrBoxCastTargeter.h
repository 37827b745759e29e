#pragma once

#include "combat/targeting/Targeter.h"
#include <memory>

#include "combat/actions/InputActionField.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// Answers with Targeter1 while the Discern action is in progress, else with Targeter2.
class TagOrBoxCastTargeter : public Targeter {
    QUILLON_COMPONENT(TagOrBoxCastTargeter)

public:
    static void Reflect(platform::Reflection<TagOrBoxCastTargeter>& r);

    void Awake() override;
    platform::Transform* Target() override;
    platform::Vector3 Position() override;

    InputActionField Discern;
    platform::Ref<Targeter> Targeter1;
    platform::Ref<Targeter> Targeter2;

private:
    Targeter* Current();
    std::unique_ptr<platform::InputAction> discernAction_;
};

}  // namespace quillon
