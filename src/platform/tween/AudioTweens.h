#pragma once

// Shortcut tweens on audio sources. Each targets the source (DOKill(source) stops it) and dies
// with it.

#include "platform/tween/DOTween.h"

namespace quillon::platform {

class AudioSource;

// The source's volume (kept in 0..1 by the source). Like the rest of the game's tweens it runs
// on scaled time unless SetUpdate(true) is asked for.
Tweener<float> DOFade(AudioSource* source, float endVolume, float duration);
Tweener<float> DOPitch(AudioSource* source, float endPitch, float duration);

}  // namespace quillon::platform
