/*
 * Passes both questions on to the targeter listed for the running platform. The list is searched
 * at each call and nothing is cached, so a changed list counts from the next question on.
 */
#include "combat/targeting/PickTargeterByPlatform.h"

#include "platform/content/Reflection.h"

namespace quillon {

Targeter* PickTargeterByPlatform::ForPlatform() const {
    const platform::RuntimePlatform running = platform::Application::Platform();
    for (const TargeterPlatformTuple& entry : targeters) {
        // The first match ends the search even if its reference is empty; later entries for the
        // same platform are not tried.
        if (entry.Platform == running) return entry.Targeter.Get();
    }
    return nullptr;
}

platform::Transform* PickTargeterByPlatform::Target() {
    Targeter* chosen = ForPlatform();
    return chosen ? chosen->Target() : nullptr;
}

platform::Vector3 PickTargeterByPlatform::Position() {
    Targeter* chosen = ForPlatform();
    return chosen ? chosen->Position() : NO_TARGET;
}

void PickTargeterByPlatform::Reflect(platform::Reflection<PickTargeterByPlatform>& r) {
    r.Base<Targeter>()
        .Field("targeters", &PickTargeterByPlatform::targeters);
}

}  // namespace quillon
