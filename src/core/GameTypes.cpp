/*
 * Sets the platform flags and then runs each module's registration function, engine types first.
 * All of it sits in the initialiser of a function-local static, which is what makes later calls do
 * nothing.
 */
#include "core/GameTypes.h"

#include "base/BaseTypes.h"
#include "combat/CombatTypes.h"
#include "core/CoreTypes.h"
#include "platform/content/EngineTypes.h"
#include "raids/RaidsTypes.h"
#include "shared/CrossPlatform.h"
#include "ui/UiTypes.h"

namespace quillon {

void RegisterGameTypes() {
    static const bool done = [] {
        // The game's platform flags follow the platform the runner reports.
        CrossPlatform::FollowApplication();
        platform::RegisterEngineTypes();
        RegisterCoreTypes();
        RegisterBaseTypes();
        RegisterCombatTypes();
        RegisterRaidsTypes();
        RegisterUiTypes();
        return true;
    }();
    (void)done;
}

}  // namespace quillon
