/*
 * Passes each question on to one of two targeters, chosen at that moment by the Discern action.
 * Target and Position choose separately, so their answers can come from different targeters if the
 * action changes in between.
 */
#include "combat/targeting/TagOrBoxCastTargeter.h"

#include "platform/content/Reflection.h"
#include "platform/input/InputSystem.h"

namespace quillon {

void TagOrBoxCastTargeter::Awake() {
    discernAction_ = Discern.Build();
    discernAction_->Enable();
    platform::InputSystem::Update();
}

Targeter* TagOrBoxCastTargeter::Current() {
    // Until Awake has built the action the pointer is null and Targeter2 answers.
    const bool discerning = discernAction_ && discernAction_->IsInProgress();
    return discerning ? Targeter1.Get() : Targeter2.Get();
}

platform::Transform* TagOrBoxCastTargeter::Target() {
    // An unset choice gives no target; the other targeter is not tried.
    Targeter* current = Current();
    return current ? current->Target() : nullptr;
}

platform::Vector3 TagOrBoxCastTargeter::Position() {
    Targeter* current = Current();
    return current ? current->Position() : NO_TARGET;
}

void TagOrBoxCastTargeter::Reflect(platform::Reflection<TagOrBoxCastTargeter>& r) {
    r.Base<Targeter>()
        .Field("Discern", &TagOrBoxCastTargeter::Discern)
        .Field("Targeter1", &TagOrBoxCastTargeter::Targeter1)
        .Field("Targeter2", &TagOrBoxCastTargeter::Targeter2);
}

}  // namespace quillon
