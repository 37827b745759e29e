#pragma once

#include <memory>

#include "core/analytics/Analytics.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/Disposable.h"
#include "platform/content/ContentFields.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SdkTypes.h"
#include "platform/sdk/ServiceAnalyticsSdk.h"

namespace quillon {

// Forwards the hub's outside events flagged ServiceAnalytics to the engine maker's analytics
// service as custom events. Initialisation runs once, from creation: initialise the services,
// check the required consents, then (at the next physics step) replay the hub's buffered events
// and register. It also turns the attribution SDK's conversion data into an "AttributionData"
// event and an acquisition-source report.
class ServiceAnalyticsBackend : public platform::Behaviour {
    QUILLON_COMPONENT(ServiceAnalyticsBackend)

public:
    // Conversion-data keys of the attribution SDK that the acquisition report reads.
    static constexpr const char* CAMPAIGN_KEY = "campaign";
    static constexpr const char* CAMPAIGN_ID_KEY = "campaign_id";
    static constexpr const char* AD_TYPE_KEY = "af_ad_type";
    static constexpr const char* COST_VALUE_KEY = "af_cost_value";
    static constexpr const char* COST_CURRENCY_KEY = "af_cost_currency";
    static constexpr const char* MEDIA_SOURCE_KEY = "media_source";

    // The attribution SDK whose conversion data is turned into reports; none: no reports.
    std::shared_ptr<platform::IAttributionSdk> attributionObject;
    // Authored: with no attributionObject set, listen to the attribution SDK that the application
    // starts (a scene cannot name an SDK object itself).
    bool UseApplicationAttribution = false;

    ServiceAnalyticsBackend() = default;
    ServiceAnalyticsBackend(const ServiceAnalyticsBackend& other)
        : Behaviour(other),
          attributionObject(other.attributionObject),
          UseApplicationAttribution(other.UseApplicationAttribution) {}
    ~ServiceAnalyticsBackend() override;

    void Awake() override;
    void OnDisable() override;

    // Starts initialisation; a second call while it runs or after it ran does nothing.
    void Initialize();
    // The hub's listener: only events flagged ServiceAnalytics go on.
    void AnalyticsEventRegistered(const Analytics::EventData& data);
    void OnAttributionDataReceived(const platform::SdkValueMap& data);

    bool IsRegistered() const { return static_cast<bool>(hubSubscription_); }

private:
    void OnServicesInitialized(const std::optional<platform::SdkError>& error);
    void OnConsentsChecked(const platform::ConsentCheckResult& result);
    platform::Routine RegistrationRoutine();

    bool _initialized = false;
    bool initializeRequested_ = false;
    platform::DisposablePtr hubSubscription_;
    // Points at this backend until it is destroyed, for the service's answers.
    std::shared_ptr<ServiceAnalyticsBackend*> self_;

public:
    QUILLON_FIELDS(ServiceAnalyticsBackend, UseApplicationAttribution)
};

}  // namespace quillon
