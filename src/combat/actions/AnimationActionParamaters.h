#pragma once

#include <string>

#include "platform/content/ContentFields.h"

namespace quillon {

// One animation step of an action: the animator state to play.
struct AnimationActionParamaters {
    bool Activate = false;
    std::string AnimationState;
};
QUILLON_FIELDS_OF(AnimationActionParamaters, Activate, AnimationState)

}  // namespace quillon
