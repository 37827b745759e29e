/*
 * Shows an effect object for a set time through a routine run by the owning behaviour.
 */
#include "combat/drops/PickupEffect.h"

#include <sstream>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace quillon {

namespace {
platform::Routine ShowFor(platform::Ref<platform::GameObject> effect, float seconds) {
    if (effect) effect->SetActive(true);
    co_await platform::WaitForSeconds(seconds);
    if (effect) effect->SetActive(false);
}
}  // namespace

void PickupEffect::TurnOn(platform::Behaviour& owner, float seconds) {
    if (seconds <= 0.0f || !Effect) return;
    std::ostringstream line;
    line << "turn on: " << seconds;
    platform::Log::Info(line.str());
    // The earlier routine must stop first, or its older timer would hide the effect before the new
    // time is up.
    if (lastEffect) owner.StopRoutine(lastEffect);
    lastEffect = owner.StartRoutine(ShowFor(Effect, seconds));
}

}  // namespace quillon
