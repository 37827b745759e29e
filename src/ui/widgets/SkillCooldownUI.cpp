/*
 * Runs a cooldown as a linear tween of an image's fill from 1 to 0.
 */
#include "ui/widgets/SkillCooldownUI.h"

#include "platform/object/GameObject.h"
#include "platform/tween/UiTweens.h"

namespace quillon {

void SkillCooldownUI::Reflect(platform::Reflection<SkillCooldownUI>& r) {
    (void)r;
}

void SkillCooldownUI::Awake() { _radial = GetGameObject()->GetComponent<platform::Image>(); }

void SkillCooldownUI::DoCooldown(float duration) {
    platform::Image* radial = _radial.Get();
    if (!radial) return;
    // Must come before the image is enabled: completing the earlier tween can run its callback,
    // which disables the image.
    platform::DOComplete(radial);
    radial->SetEnabled(true);
    radial->SetFillAmount(1.0f);
    // The callback holds a Ref and checks it, in case the image is gone when the tween ends.
    platform::Ref<platform::Image> ring(radial);
    platform::DOFillAmount(radial, 0.0f, duration).SetEase(platform::Ease::Linear).OnComplete([ring] {
        if (platform::Image* image = ring.Get()) image->SetEnabled(false);
    });
}

}  // namespace quillon
