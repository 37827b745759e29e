/*
 * Carries events from the analytics hub to the service SDK and attribution data from the
 * attribution SDK into both. Setup is a chain of callbacks in which each step starts the next and
 * an error ends the chain: Awake, Initialize, OnServicesInitialized, OnConsentsChecked,
 * RegistrationRoutine. Until the last step has run the hub has no listener here. Conversion data
 * takes two ways: as an event through the hub, which reaches the service through
 * AnalyticsEventRegistered, and as a report handed to the service directly.
 */
#include "core/analytics/ServiceAnalyticsBackend.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"
#include "platform/object/Ref.h"
#include "platform/sdk/Sdks.h"

namespace quillon {

using platform::Log;
using platform::SdkValue;

namespace {

// Reports an error of the service: consent errors as errors, anything else as unhandled.
void ReportError(const platform::SdkError& error) {
    if (error.Kind == platform::SdkErrorKind::Consent) {
        Log::Error("Analytics service consent error: " + error.Message);
    } else {
        Log::Exception("Analytics service initialisation failed: " + error.Message);
    }
}

// An event parameter has no null form, so a null from the SDK becomes an empty string; the other
// kinds keep their type.
Analytics::ParameterValue ToParameter(const SdkValue& value) {
    struct Visitor {
        Analytics::ParameterValue operator()(std::monostate) const { return std::string(); }
        Analytics::ParameterValue operator()(bool v) const { return v; }
        Analytics::ParameterValue operator()(std::int64_t v) const { return v; }
        Analytics::ParameterValue operator()(double v) const { return v; }
        Analytics::ParameterValue operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

// The SDK's value type has one integer and one floating-point kind, so int widens to 64 bits and
// float to double, both without loss.
SdkValue ToSdkValue(const Analytics::ParameterValue& value) {
    struct Visitor {
        SdkValue operator()(int v) const { return std::int64_t{v}; }
        SdkValue operator()(std::int64_t v) const { return v; }
        SdkValue operator()(float v) const { return static_cast<double>(v); }
        SdkValue operator()(double v) const { return v; }
        SdkValue operator()(bool v) const { return v; }
        SdkValue operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

// The entry's text form; absent when the entry is missing or null.
std::optional<std::string> Entry(const platform::SdkValueMap& data, const char* key) {
    const auto it = data.find(key);
    // Null is treated like a missing key, so a report field stays absent instead of holding a text
    // that stands for null.
    if (it == data.end() || std::holds_alternative<std::monostate>(it->second)) return std::nullopt;
    return platform::SdkValueText(it->second);
}

// A float in the invariant culture, the whole text; absent when it does not parse.
std::optional<float> ParseFloat(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string_view view = *text;
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) view.remove_suffix(1);
    // std::from_chars accepts a minus sign but no leading plus, so the plus is dropped by hand.
    // Example: " +2.50 " is trimmed to "2.50" and gives 2.5.
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The end test refuses trailing text: "1.5 USD" stops after "1.5" and counts as absent, not as
    // 1.5. Out-of-range numbers are refused through ec.
    if (view.empty() || ec != std::errc() || end != view.data() + view.size()) return std::nullopt;
    return value;
}

}  // namespace

ServiceAnalyticsBackend::~ServiceAnalyticsBackend() {
    // Answers still pending hold their own share of this pointer; clearing it makes them do
    // nothing once the backend is gone. It is empty when Initialize never reached a service.
    if (self_) *self_ = nullptr;
}

void ServiceAnalyticsBackend::Awake() {
    // An object that was set beforehand wins over the application's SDK.
    if (!attributionObject && UseApplicationAttribution) attributionObject = platform::Sdks::Attribution();
    Initialize();
}

void ServiceAnalyticsBackend::Initialize() {
    if (initializeRequested_) return;
    // Set before the service is looked up, so a call that finds no service also counts as the one
    // start.
    initializeRequested_ = true;
    auto service = platform::Sdks::ServiceAnalytics();
    if (!service) return;
    if (!self_) self_ = std::make_shared<ServiceAnalyticsBackend*>(this);
    // The lambda captures the shared pointer and not this, because the answer may come after the
    // backend was destroyed.
    service->InitializeServicesAsync([self = self_](const std::optional<platform::SdkError>& error) {
        if (ServiceAnalyticsBackend* backend = *self) backend->OnServicesInitialized(error);
    });
}

void ServiceAnalyticsBackend::OnServicesInitialized(const std::optional<platform::SdkError>& error) {
    if (error) {
        ReportError(*error);
        return;
    }
    auto service = platform::Sdks::ServiceAnalytics();
    if (!service) return;
    service->CheckForRequiredConsentsAsync([self = self_](const platform::ConsentCheckResult& result) {
        if (ServiceAnalyticsBackend* backend = *self) backend->OnConsentsChecked(result);
    });
}

void ServiceAnalyticsBackend::OnConsentsChecked(const platform::ConsentCheckResult& result) {
    if (result.Error) {
        ReportError(*result.Error);
        return;
    }
    // Registration and the attribution listener both wait for this point, so neither starts when
    // the services or the consent check reported an error.
    StartRoutine(RegistrationRoutine());
    std::string ids;
    for (const std::string& id : result.ConsentIdentifiers) {
        if (!ids.empty()) ids += ",";
        ids += id;
    }
    Log::Info("Analytics service initialized. Consents: " + ids);
    if (attributionObject) {
        // The listener can outlast this object, so it goes through a Ref and checks it on each
        // delivery.
        platform::Ref<ServiceAnalyticsBackend> self(this);
        Disposables().Add(attributionObject->AddConversionDataListener([self](const platform::SdkValueMap& data) {
            if (ServiceAnalyticsBackend* backend = self.Get()) backend->OnAttributionDataReceived(data);
        }));
    }
}

platform::Routine ServiceAnalyticsBackend::RegistrationRoutine() {
    // The flag is set before the wait, so a second routine started in the meantime ends here and
    // the hub is connected once.
    if (_initialized) co_return;
    _initialized = true;
    co_await platform::WaitForFixedUpdate{};
    // Holding the subscription is also what makes IsRegistered true.
    hubSubscription_ = Analytics::ConnectBackend(Analytics::Platforms::ServiceAnalytics, *this);
}

void ServiceAnalyticsBackend::OnDisable() {
    // The subscription is still empty when the object is disabled before registration was reached.
    if (hubSubscription_) hubSubscription_->Dispose();
    hubSubscription_.reset();
}

void ServiceAnalyticsBackend::AnalyticsEventRegistered(const Analytics::EventData& data) {
    if (!HasFlag(data.Platforms, Analytics::Platforms::ServiceAnalytics)) return;
    auto service = platform::Sdks::ServiceAnalytics();
    if (!service) return;
    platform::SdkValueMap parameters;
    // An event without parameters still goes out, with an empty map.
    if (data.Parameters) {
        for (const auto& [key, value] : *data.Parameters) parameters[key] = ToSdkValue(value);
    }
    service->CustomData(data.Name, parameters);
}

void ServiceAnalyticsBackend::OnAttributionDataReceived(const platform::SdkValueMap& data) {
    if (data.empty()) return;
    Analytics::Parameters parameters;
    // The event carries every entry of the data, whereas the report below picks out a few keys.
    for (const auto& [key, value] : data) parameters[key] = ToParameter(value);
    Analytics::RegisterThirdPartyEvent("AttributionData", std::move(parameters), Analytics::Platforms::ServiceAnalytics);

    // Only the key's presence is tested. A campaign entry that is null still leads to a report,
    // with CampaignName absent.
    if (data.find(CAMPAIGN_KEY) == data.end()) return;
    platform::AcquisitionSourceReport report;
    report.CampaignId = Entry(data, CAMPAIGN_ID_KEY);
    report.CampaignName = Entry(data, CAMPAIGN_KEY);
    report.CampaignType = Entry(data, AD_TYPE_KEY);
    report.Cost = ParseFloat(Entry(data, COST_VALUE_KEY));
    report.CostCurrency = Entry(data, COST_CURRENCY_KEY);
    // The conversion data carries no creative: left absent rather than filled with another entry.
    report.Network = Entry(data, MEDIA_SOURCE_KEY);
    // Without an attributionObject, as when this method is called directly, the application's SDK
    // supplies the provider name.
    if (auto provider = attributionObject ? attributionObject : platform::Sdks::Attribution()) {
        report.Provider = std::string(provider->ProviderName());
    }
    if (auto service = platform::Sdks::ServiceAnalytics()) service->AcquisitionSource(report);
}

}  // namespace quillon
