/*
 * Fades a canvas group to alpha 1 on selection and to 0 on deselection, switching its raycast
 * blocking along with the fade. The base class calls the two tween methods; Awake must first
 * record the group's authored raycast setting.
 */
#include "ui/carousel/TweenCanvasAlphaOnPanelSelected.h"

#include "platform/tween/UiTweens.h"

namespace quillon {

void TweenCanvasAlphaOnPanelSelected::Reflect(platform::Reflection<TweenCanvasAlphaOnPanelSelected>& r) {
    r.Base<TweenOnPanelSelected>()
        .Field("_disableRaycasts", &TweenCanvasAlphaOnPanelSelected::_disableRaycasts)
        .Field("_canvasGroup", &TweenCanvasAlphaOnPanelSelected::_canvasGroup);
}

void TweenCanvasAlphaOnPanelSelected::Awake() {
    // Read before the base Awake, so that no deselection can have overwritten the authored value
    // yet.
    if (platform::CanvasGroup* group = _canvasGroup.Get()) _blocksRaycasts = group->BlocksRaycasts;
    TweenOnPanelSelected::Awake();
}

platform::Tween TweenCanvasAlphaOnPanelSelected::TweenToSelectedState() {
    platform::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return {};
    group->BlocksRaycasts = _blocksRaycasts;
    return platform::DOFade(group, 1.0f, _tweenDuration).SetEase(_tweenEase);
}

platform::Tween TweenCanvasAlphaOnPanelSelected::TweenToDeselectedState() {
    platform::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return {};
    // Takes effect at once, not at the end of the fade.
    if (_disableRaycasts) group->BlocksRaycasts = false;
    return platform::DOFade(group, 0.0f, _tweenDuration).SetEase(_tweenEase);
}

}  // namespace quillon
