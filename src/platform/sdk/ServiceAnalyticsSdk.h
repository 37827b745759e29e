/*
 * Defines an analytics service interface, the data it exchanges and a local implementation whose
 * outcomes can be set. A caller initialises the service, asks which consents are needed, gives the
 * player's answers and then sends events. Both asynchronous steps hand their outcome to a
 * callback, with an optional error that is empty on success.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/SdkTypes.h"

namespace quillon::platform {

// The local service creates only Other itself; Consent comes from an error passed to one of its
// setters.
enum class SdkErrorKind { Consent, Other };

struct SdkError {
    SdkErrorKind Kind = SdkErrorKind::Other;
    std::string Message;
};

// Read Error first: the local service leaves the identifiers empty when it is set, and an empty
// list without an error means a check that succeeded.
struct ConsentCheckResult {
    std::vector<std::string> ConsentIdentifiers;
    std::optional<SdkError> Error;
};

// An acquisition-source report; every entry may be absent.
struct AcquisitionSourceReport {
    std::optional<std::string> CampaignId;
    std::optional<std::string> CampaignName;
    std::optional<std::string> CampaignType;
    std::optional<float> Cost;
    std::optional<std::string> CostCurrency;
    std::optional<std::string> CreativeId;
    std::optional<std::string> Network;
    std::optional<std::string> Provider;
};

// The engine maker's analytics service. Its asynchronous steps report back on the main thread.
class IServiceAnalytics {
public:
    using InitializeCallback = std::function<void(const std::optional<SdkError>& error)>;
    using ConsentCallback = std::function<void(const ConsentCheckResult& result)>;

    virtual ~IServiceAnalytics() = default;
    virtual void InitializeServicesAsync(InitializeCallback done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void CheckForRequiredConsentsAsync(ConsentCallback done) = 0;
    // The player's answer for one consent identifier.
    virtual void ProvideOptInConsent(std::string_view identifier, bool consent) = 0;
    // The name is a view, so an implementation that keeps it beyond the call must copy it.
    virtual void CustomData(std::string_view eventName, const SdkValueMap& parameters) = 0;
    virtual void AcquisitionSource(const AcquisitionSourceReport& report) = 0;
};

// Stand-in: logs what it would record.
class LocalServiceAnalytics final : public IServiceAnalytics {
public:
    void InitializeServicesAsync(InitializeCallback done) override;
    bool IsInitialized() const override { return initialized_; }
    void CheckForRequiredConsentsAsync(ConsentCallback done) override;
    void ProvideOptInConsent(std::string_view identifier, bool consent) override;
    void CustomData(std::string_view eventName, const SdkValueMap& parameters) override;
    void AcquisitionSource(const AcquisitionSourceReport& report) override;

    void SetDelivery(SdkDelivery delivery) { delivery_ = delivery; }
    // The error stays in force for every later initialisation until it is cleared with an empty
    // optional.
    void SetInitializeError(std::optional<SdkError> error) { initError_ = std::move(error); }
    void SetConsentIdentifiers(std::vector<std::string> identifiers) { consentIds_ = std::move(identifiers); }
    void SetConsentError(std::optional<SdkError> error) { consentError_ = std::move(error); }
    int RecordedEventCount() const { return recorded_; }

private:
    // Set by the first successful initialisation and not cleared by a later failure.
    bool initialized_ = false;
    SdkDelivery delivery_ = SdkDelivery::Synchronous;
    std::optional<SdkError> initError_;
    std::optional<SdkError> consentError_;
    std::vector<std::string> consentIds_;
    std::map<std::string, bool> consents_;
    int recorded_ = 0;
};

}  // namespace quillon::platform
