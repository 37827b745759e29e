#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// Easing curves for the game's own value transitions (progress 0..1 in, eased 0..1 out).
enum class TweenEase { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };
QUILLON_ENUM_NAMES(TweenEase, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
                   InOutCubic)

// `t` is clamped to [0, 1]; every curve maps 0 to 0 and 1 to 1.
float Evaluate(TweenEase ease, float t);

}  // namespace quillon
