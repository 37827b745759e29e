/*
 * Turns the carousel's selection into OnSelected and OnDeselected calls by looking for the page's
 * PanelData, compared by pointer, in _targetPanels. Without a group neither is called.
 */
#include "ui/carousel/BaseOnPanelSelected.h"

#include <algorithm>

#include "ui/carousel/Panel.h"
#include "ui/carousel/PanelData.h"
#include "ui/carousel/PanelGroup.h"

namespace quillon {

void BaseOnPanelSelected::Reflect(platform::Reflection<BaseOnPanelSelected>& r) {
    r.Field("_targetPanels", &BaseOnPanelSelected::_targetPanels).Field("_panelGroup", &BaseOnPanelSelected::_panelGroup);
}

void BaseOnPanelSelected::Awake() {
    PanelGroup* group = _panelGroup.Get();
    if (!group) return;
    subscription_ = group->SelectedPanel().AsObservable().Subscribe([this](Panel* panel) {
        if (!panel) return;
        // No earlier state is kept, so moving from one target page to another calls OnSelected
        // again.
        if (std::find(_targetPanels.begin(), _targetPanels.end(), panel->Data()) != _targetPanels.end()) {
            OnSelected();
        } else {
            OnDeselected();
        }
    });
}

void BaseOnPanelSelected::OnDestroy() {
    if (subscription_) subscription_->Dispose();
}

}  // namespace quillon
