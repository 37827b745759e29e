/*
 * Builds volume and pitch tweens from a getter and setter on the source. The lambdas hold a raw
 * pointer, so BindTween must tie each tween to the source's lifetime.
 */
#include "platform/tween/AudioTweens.h"

#include "platform/audio/AudioSource.h"
#include "platform/tween/TweenShortcuts.h"

namespace quillon::platform {

Tweener<float> DOFade(AudioSource* source, float endVolume, float duration) {
    // A null source is turned away before the lambdas can capture it.
    if (!source) return NoTweenTarget<float>("DOFade");
    return BindTween(source, DOTween::To<float>([source] { return source->Volume(); },
                                                [source](float v) { source->SetVolume(v); }, endVolume, duration));
}

Tweener<float> DOPitch(AudioSource* source, float endPitch, float duration) {
    if (!source) return NoTweenTarget<float>("DOPitch");
    return BindTween(source, DOTween::To<float>([source] { return source->Pitch(); },
                                                [source](float v) { source->SetPitch(v); }, endPitch, duration));
}

}  // namespace quillon::platform
