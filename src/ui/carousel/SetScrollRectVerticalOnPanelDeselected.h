/*
 * Declares a component that links a page's selection state to the position of a scroll view. The
 * position and both references are authored, while the subscription belongs to the running
 * component.
 */
#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/ui/controls/ScrollRect.h"

namespace quillon {

class Panel;

// Scrolls a page's list back to a set position each time the page becomes selected.
class SetScrollRectVerticalOnPanelDeselected : public platform::Behaviour {
    QUILLON_COMPONENT(SetScrollRectVerticalOnPanelDeselected)

public:
    static void Reflect(platform::Reflection<SetScrollRectVerticalOnPanelDeselected>& r);

    SetScrollRectVerticalOnPanelDeselected() = default;
    // Leaves out subscription_, so a copy starts with none and makes its own in Start. Sharing it
    // would let the destruction of one component end the other's updates.
    SetScrollRectVerticalOnPanelDeselected(const SetScrollRectVerticalOnPanelDeselected& other)
        : Behaviour(other), _scrollRectValue(other._scrollRectValue), _scrollRect(other._scrollRect), _panel(other._panel) {}

    float _scrollRectValue = 1.0f;
    platform::Ref<platform::ScrollRect> _scrollRect;
    platform::Ref<Panel> _panel;

    void Start() override;
    void OnDestroy() override;

private:
    platform::DisposablePtr subscription_;
};

}  // namespace quillon
