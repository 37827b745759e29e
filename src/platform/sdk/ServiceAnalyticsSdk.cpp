/*
 * Imitates an analytics service in memory, with settable outcomes and log lines in place of real
 * reports. Initialising comes first: until it succeeds, consent checks fail and events are
 * dropped. Consent answers are stored by identifier and decide whether custom events are counted.
 * The two asynchronous steps work out their result at once and leave only its delivery to the
 * chosen mode.
 */
#include "platform/sdk/ServiceAnalyticsSdk.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace quillon::platform {

void LocalServiceAnalytics::InitializeServicesAsync(InitializeCallback done) {
    // A copy, so a posted callback reports the error as it stood at this call, whatever the setter
    // does later.
    std::optional<SdkError> error = initError_;
    if (error) {
        Log::Warning(fmt::format("[ServiceAnalytics] services failed to initialise: {}", error->Message));
    } else {
        // Set before delivery, so a synchronous callback can go straight on to the consent check.
        initialized_ = true;
        Log::Info("[ServiceAnalytics] services initialised");
    }
    if (!done) return;
    DeliverSdkCallback(delivery_, [done = std::move(done), error] { done(error); });
}

void LocalServiceAnalytics::CheckForRequiredConsentsAsync(ConsentCallback done) {
    ConsentCheckResult result;
    if (!initialized_) {
        result.Error = SdkError{SdkErrorKind::Other, "services are not initialised"};
    } else if (consentError_) {
        result.Error = consentError_;
    } else {
        result.ConsentIdentifiers = consentIds_;
    }
    if (result.Error) {
        Log::Warning(fmt::format("[ServiceAnalytics] consent check failed: {}", result.Error->Message));
    } else {
        Log::Info(fmt::format("[ServiceAnalytics] consent check: {} identifiers", result.ConsentIdentifiers.size()));
    }
    if (!done) return;
    DeliverSdkCallback(delivery_, [done = std::move(done), result = std::move(result)] { done(result); });
}

// The last answer for an identifier wins, and it is accepted even before initialisation.
void LocalServiceAnalytics::ProvideOptInConsent(std::string_view identifier, bool consent) {
    consents_[std::string(identifier)] = consent;
    Log::Info(fmt::format("[ServiceAnalytics] consent \"{}\": {}", identifier, consent ? "given" : "refused"));
}

void LocalServiceAnalytics::CustomData(std::string_view eventName, const SdkValueMap& parameters) {
    if (!initialized_) {
        Log::Warning(fmt::format("[ServiceAnalytics] not initialised; dropped event \"{}\"", eventName));
        return;
    }
    // One refusal stops every custom event until that identifier is answered with true: a=true,
    // b=false drops the event, while no answers at all let it through.
    bool refused = std::any_of(consents_.begin(), consents_.end(), [](const auto& entry) { return !entry.second; });
    if (refused) {
        Log::Info(fmt::format("[ServiceAnalytics] consent refused; not recording \"{}\"", eventName));
        return;
    }
    ++recorded_;
    Log::Info(fmt::format("[ServiceAnalytics] customData \"{}\" {}", eventName, FormatForLog(parameters)));
}

void LocalServiceAnalytics::AcquisitionSource(const AcquisitionSourceReport& report) {
    if (!initialized_) {
        Log::Warning("[ServiceAnalytics] not initialised; dropped the acquisition source");
        return;
    }
    // An absent entry prints as a dash, keeping the line's layout fixed.
    auto text = [](const std::optional<std::string>& value) { return value ? *value : std::string("-"); };
    std::string cost = report.Cost ? fmt::format("{}", *report.Cost) : std::string("-");
    Log::Info(fmt::format(
        "[ServiceAnalytics] acquisitionSource campaign id {}, campaign {}, type {}, cost {} {}, creative {}, "
        "network {}, provider {}",
        text(report.CampaignId), text(report.CampaignName), text(report.CampaignType), cost, text(report.CostCurrency),
        text(report.CreativeId), text(report.Network), text(report.Provider)));
}

}  // namespace quillon::platform
