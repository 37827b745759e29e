/*
 * Shows and hides a panel object and raises an event for each change. ClosePanel either starts the
 * wait in CloseLater or goes straight to ClosePanelAbsolute, which does the hiding. closed_ and
 * the object's active state guard both, so several pending closes raise OnClose only once.
 */
#include "ui/views/PanelView.h"

#include "platform/object/GameObject.h"

namespace quillon {

void PanelView::Reflect(platform::Reflection<PanelView>& r) {
    r.Field("OnOpen", &PanelView::OnOpen)
     .Field("OnClose", &PanelView::OnClose)
     .Field("CloseAfter", &PanelView::CloseAfter)
     .Method("OpenPanel", &PanelView::OpenPanel)
     .Method("ClosePanel", &PanelView::ClosePanel)
     .Method("ClosePanelAbsolute", &PanelView::ClosePanelAbsolute);
}

void PanelView::OpenPanel() {
    closed_ = false;
    GetGameObject()->SetActive(true);
    OnOpen.Invoke();
}

void PanelView::ClosePanel() {
    if (closed_ || !GetGameObject()->ActiveInHierarchy()) return;
    if (CloseAfter > 0.0f) {
        StartRoutine(CloseLater(CloseAfter));
    } else {
        ClosePanelAbsolute();
    }
}

platform::Routine PanelView::CloseLater(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    ClosePanelAbsolute();
}

void PanelView::ClosePanelAbsolute() {
    if (closed_ || !GetGameObject()->ActiveInHierarchy()) return;
    // Set before the object is hidden and OnClose is raised, so a close requested from a handler
    // returns at the check above.
    closed_ = true;
    // Hiding ends the panel's routines (a pending close among them).
    GetGameObject()->SetActive(false);
    OnClose.Invoke();
}

}  // namespace quillon
