/*
 * Sets a scroll view to an authored vertical position when its page reports being selected. Start
 * makes the subscription and OnDestroy ends it.
 */
#include "ui/carousel/SetScrollRectVerticalOnPanelDeselected.h"

#include "ui/carousel/Panel.h"

namespace quillon {

void SetScrollRectVerticalOnPanelDeselected::Reflect(platform::Reflection<SetScrollRectVerticalOnPanelDeselected>& r) {
    r.Field("_scrollRectValue", &SetScrollRectVerticalOnPanelDeselected::_scrollRectValue)
        .Field("_scrollRect", &SetScrollRectVerticalOnPanelDeselected::_scrollRect)
        .Field("_panel", &SetScrollRectVerticalOnPanelDeselected::_panel);
}

void SetScrollRectVerticalOnPanelDeselected::Start() {
    Panel* panel = _panel.Get();
    // Without a page there is nothing to watch, and subscription_ stays null, which OnDestroy
    // allows for.
    if (!panel) return;
    // Just the value true passes the filter, so leaving the page does not move the list.
    subscription_ = panel->IsSelected().AsObservable().Where([](bool selected) { return selected; }).Subscribe([this](bool) {
        if (platform::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(_scrollRectValue);
    });
}

void SetScrollRectVerticalOnPanelDeselected::OnDestroy() {
    if (subscription_) subscription_->Dispose();
}

}  // namespace quillon
