/*
 * Takes a pause lock on enabling and releases it on disabling; changing the immediate flag matters
 * from the next enabling.
 */
#include "core/pause/AutoPauseComponent.h"

#include "core/pause/PauseController.h"

namespace quillon {

void AutoPauseComponent::OnEnable() {
    PauseController& controller = PauseController::Instance();
    pauseLock = _pauseImmediate ? controller.PauseImmediate() : controller.Pause();
}

void AutoPauseComponent::OnDisable() { pauseLock.Dispose(); }

}  // namespace quillon
