#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/AuthoredEvent.h"

namespace quillon {

// A pop-up panel that opens and closes with events. ClosePanel closes after CloseAfter seconds of
// scaled time when that is above 0, else at once; hiding the panel's object cancels a pending close.
class PanelView : public platform::Behaviour {
    QUILLON_COMPONENT(PanelView)

public:
    static void Reflect(platform::Reflection<PanelView>& r);

    PanelView() = default;
    PanelView(const PanelView& other) : Behaviour(other), CloseAfter(other.CloseAfter), closed_(other.closed_) {}

    platform::AuthoredEvent<> OnOpen;
    platform::AuthoredEvent<> OnClose;
    float CloseAfter = -1.0f;

    bool Closed() const { return closed_; }

    // Opens the panel, also one already open (OnOpen is raised again).
    virtual void OpenPanel();
    // Nothing when closed or hidden.
    void ClosePanel();
    // Closes now; nothing when closed or hidden.
    void ClosePanelAbsolute();

private:
    platform::Routine CloseLater(float seconds);

    bool closed_ = false;
};

}  // namespace quillon
