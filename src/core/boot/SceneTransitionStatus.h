#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// The steps of a scene transition, in the order they are reached.
enum class SceneTransitionStatus {
    BeforeLoadTransition = 0,
    AfterUnloading = 1,
    AfterLoading = 2,
    AfterLoadTransition = 3,
};
QUILLON_ENUM_NAMES(SceneTransitionStatus, BeforeLoadTransition, AfterUnloading, AfterLoading, AfterLoadTransition)

}  // namespace quillon
