#include "core/GameTypes.h"

#include "core/CoreAssets.h"
#include "core/analytics/EventAnalyticsBackend.h"
#include "core/analytics/KPIAnalytics.h"
#include "core/analytics/PushMessages.h"
#include "core/boot/SceneTransitioner.h"
#include "core/analytics/ServiceAnalyticsBackend.h"
#include "core/analytics/SocialAnalytics.h"
#include "core/boot/VerifyVersion.h"
#include "platform/content/ComponentFields.h"
#include "platform/content/EngineTypes.h"
#include "shared/CrossPlatform.h"

namespace quillon {

void RegisterGameTypes() {
    using platform::ComponentFields;
    // The game's platform flags follow the platform the runner reports.
    CrossPlatform::FollowApplication();
    // Boot and scene flow.
    ComponentFields::Register<VerifyVersion>();
    ComponentFields::Register<SceneTransitioner>();
    // Engine components that the game's scenes hold.
    platform::RegisterEngineTypes();
    // Analytics.
    ComponentFields::Register<EventAnalyticsBackend>();
    ComponentFields::Register<ServiceAnalyticsBackend>();
    ComponentFields::Register<KPIAnalytics>();
    ComponentFields::Register<SocialAnalytics>();
    ComponentFields::Register<PushMessages>();
    // Data assets of the game core, with the pause components that asset loads may need.
    CoreAssets::Register();
}

}  // namespace quillon
