#include "core/GameTypes.h"

#include "core/CoreAssets.h"
#include "core/EventAnalyticsBackend.h"
#include "core/KPIAnalytics.h"
#include "core/PushMessages.h"
#include "core/SceneTransitioner.h"
#include "core/ServiceAnalyticsBackend.h"
#include "core/SocialAnalytics.h"
#include "core/VerifyVersion.h"
#include "platform/content/ComponentFields.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/UiContentFields.h"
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
    platform::RegisterUiContentTypes();
    ComponentFields::Register<platform::PlayableDirector>();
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
