#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "ui/carousel/BaseOnPanelSelected.h"

namespace quillon {

// A selection reactor that tweens into its selected or deselected state.
class TweenOnPanelSelected : public BaseOnPanelSelected {
public:
    static void Reflect(platform::Reflection<TweenOnPanelSelected>& r);

    float _tweenDuration = 0.25f;
    platform::Ease _tweenEase = platform::Ease::Linear;

protected:
    void OnSelected() override { TweenToSelectedState(); }
    void OnDeselected() override { TweenToDeselectedState(); }
    virtual platform::Tween TweenToSelectedState() = 0;
    virtual platform::Tween TweenToDeselectedState() = 0;
};

}  // namespace quillon
