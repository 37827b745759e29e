#pragma once

#include <memory>

#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/EventAnalyticsSdk.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/ServiceAnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"

namespace quillon::platform {

// Where the game finds its outside SDKs. Each starts as the local stand-in; a real SDK or a
// test's fake takes its place with the setter (an empty pointer puts a fresh stand-in back).
// Hold the returned pointer only as long as the call needs it, so a swap takes effect.
// Main thread only.
class Sdks {
public:
    static std::shared_ptr<IAttributionSdk> Attribution();
    static std::shared_ptr<IEventAnalyticsSdk> EventAnalytics();
    static std::shared_ptr<ISocialSdk> Social();
    static std::shared_ptr<IServiceAnalytics> ServiceAnalytics();
    static std::shared_ptr<IPublisherSdk> Publisher();

    static void SetAttribution(std::shared_ptr<IAttributionSdk> sdk);
    static void SetEventAnalytics(std::shared_ptr<IEventAnalyticsSdk> sdk);
    static void SetSocial(std::shared_ptr<ISocialSdk> sdk);
    static void SetServiceAnalytics(std::shared_ptr<IServiceAnalytics> sdk);
    static void SetPublisher(std::shared_ptr<IPublisherSdk> sdk);

    // Once per frame from the engine's PreUpdate phase, with the frame's unscaled seconds.
    static void Tick(double unscaledDeltaSeconds);

    // Fresh stand-ins everywhere.
    static void ResetToStandIns();
};

}  // namespace quillon::platform
