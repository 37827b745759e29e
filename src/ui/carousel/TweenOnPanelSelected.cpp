/*
 * Exposes the duration and easing that derived selection tweens share, on top of the base class's
 * fields.
 */
#include "ui/carousel/TweenOnPanelSelected.h"

namespace quillon {

void TweenOnPanelSelected::Reflect(platform::Reflection<TweenOnPanelSelected>& r) {
    r.Base<BaseOnPanelSelected>()
        .Field("_tweenDuration", &TweenOnPanelSelected::_tweenDuration)
        .Field("_tweenEase", &TweenOnPanelSelected::_tweenEase);
}

}  // namespace quillon
