#pragma once

#include "platform/object/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/carousel/TweenOnPanelSelected.h"

namespace quillon {

// Fades a canvas group in while one of the target pages is selected and out otherwise.
class TweenCanvasAlphaOnPanelSelected : public TweenOnPanelSelected {
    QUILLON_COMPONENT(TweenCanvasAlphaOnPanelSelected)

public:
    static void Reflect(platform::Reflection<TweenCanvasAlphaOnPanelSelected>& r);

    bool _disableRaycasts = true;
    platform::Ref<platform::CanvasGroup> _canvasGroup;

    void Awake() override;

protected:
    platform::Tween TweenToSelectedState() override;
    platform::Tween TweenToDeselectedState() override;

private:
    bool _blocksRaycasts = true;
};

}  // namespace quillon
