#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/AuthoredEvent.h"
#include "ui/views/IPanel.h"

namespace quillon {

// A full-screen panel that is shown by Activate and removes itself after Deactivate: it stays
// (visible and active) for WaitBeforeDeactivation seconds of scaled time, then raises
// OnDeactivate, and is destroyed one frame later. A deactivated panel is never reused.
class UIView_Panel : public platform::Behaviour, public IPanel {
    QUILLON_COMPONENT(UIView_Panel)

public:
    static void Reflect(platform::Reflection<UIView_Panel>& r);

    UIView_Panel() = default;
    UIView_Panel(const UIView_Panel& other)
        : Behaviour(other), WaitBeforeDeactivation(other.WaitBeforeDeactivation) {}

    float WaitBeforeDeactivation = 3.0f;
    platform::AuthoredEvent<> OnActivate;
    platform::AuthoredEvent<> OnDeactivate;

    bool ActivationState() const override { return activationState_; }
    // Sets the state, raises OnActivate, then shows the panel's object.
    void Activate() override;
    // Starts the wait and returns at once. Called again during the wait it starts another wait;
    // OnDeactivate is raised once whichever ends first, and the object goes one frame later.
    void Deactivate() override;

private:
    platform::Routine DeactivateRoutine();

    bool activationState_ = false;
    bool deactivated_ = false;
};

}  // namespace quillon
