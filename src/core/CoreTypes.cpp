/*
 * Lists the core's types for the content loader, sending components to ComponentFields and assets
 * to AssetRegistry. The calls form one flat run without conditions, grouped by area of the game. A
 * new core type that content may name needs a line in the matching group.
 */
#include "core/CoreTypes.h"

#include "core/analytics/EventAnalyticsBackend.h"
#include "core/analytics/KPIAnalytics.h"
#include "core/analytics/PushMessages.h"
#include "core/analytics/ServiceAnalyticsBackend.h"
#include "core/analytics/SocialAnalytics.h"
#include "core/boot/SceneTransitioner.h"
#include "core/boot/VerifyVersion.h"
#include "core/model/Arena.h"
#include "core/model/GameSettings.h"
#include "core/model/ResourceModel.h"
#include "core/pause/AutoPauseComponent.h"
#include "core/pause/PauseController.h"
#include "core/session/GameManager.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/ComponentFields.h"

namespace quillon {

// Keeps no run-once guard of its own, so a second call would repeat each registration;
// RegisterGameTypes() calls it from inside a guarded block. The pause components and the four
// assets here also appear in CoreAssets::Register().
void RegisterCoreTypes() {
    using platform::AssetRegistry;
    using platform::ComponentFields;
    // Boot and scene flow.
    ComponentFields::Register<VerifyVersion>();
    ComponentFields::Register<SceneTransitioner>();
    // Analytics.
    ComponentFields::Register<EventAnalyticsBackend>();
    ComponentFields::Register<ServiceAnalyticsBackend>();
    ComponentFields::Register<KPIAnalytics>();
    ComponentFields::Register<SocialAnalytics>();
    ComponentFields::Register<PushMessages>();
    // Session: start-up, save record and base actions.
    ComponentFields::Register<GameManager>();
    // Pause.
    ComponentFields::Register<PauseController>();
    ComponentFields::Register<AutoPauseComponent>();
    // Player model and upgrades.
    AssetRegistry::Register<ResourceModel>();
    AssetRegistry::Register<Arena>();
    AssetRegistry::Register<GameSettings>();
    AssetRegistry::Register<Upgrade>();
}

}  // namespace quillon
