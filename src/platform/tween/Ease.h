#pragma once

#include <optional>
#include <string_view>

#include "platform/content/ContentFields.h"

namespace quillon::platform {

class AnimationCurve;

// Easing of a tween's progress. The numbering is the one authored content stores (Unset is 0).
enum class Ease {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,       // the flash kinds ease linearly here
    InFlash,
    OutFlash,
    InOutFlash,
    INTERNAL_Zero,    // always the end value
    INTERNAL_Custom,  // an authored curve
};

// Content names an ease by its name ("OutQuad") or its number.
QUILLON_ENUM_NAMES(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
                   InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
                   InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce,
                   OutBounce, InOutBounce, Flash, InFlash, OutFlash, InOutFlash)

// How a tween with more than one loop goes on: from the start again, back and forth, or adding
// one change per loop.
enum class LoopType { Restart, Yoyo, Incremental };

// The ease used when a tween is given none (and for Unset).
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// The eased progress for progress t in [0, 1]. Back and elastic kinds overshoot outside [0, 1].
// `overshoot` is the back overshoot or the elastic amplitude; `period` the elastic period (0 for
// the usual 0.3, 0.45 for InOutElastic).
float EaseValue(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT, float period = 0.0f);
// An authored curve as an ease: evaluated across its own time span (from 0 to its last key).
float EaseValue(const AnimationCurve& curve, float t);

std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace quillon::platform
