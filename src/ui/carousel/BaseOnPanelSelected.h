#pragma once

#include <vector>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"

namespace quillon {

class PanelData;
class PanelGroup;

// Reacts to the carousel's selection: OnSelected when the selected page is one of _targetPanels,
// OnDeselected on every change to another page.
class BaseOnPanelSelected : public platform::Behaviour {
public:
    static void Reflect(platform::Reflection<BaseOnPanelSelected>& r);

    BaseOnPanelSelected() = default;
    BaseOnPanelSelected(const BaseOnPanelSelected& other)
        : Behaviour(other), _targetPanels(other._targetPanels), _panelGroup(other._panelGroup) {}

    std::vector<PanelData*> _targetPanels;
    platform::Ref<PanelGroup> _panelGroup;

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void OnSelected() = 0;
    virtual void OnDeselected() = 0;

private:
    platform::DisposablePtr subscription_;
};

}  // namespace quillon
