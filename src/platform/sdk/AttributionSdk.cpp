/*
 * Keeps attribution events local by writing them to the log instead of sending them. Initialize
 * opens the gate that SendEvent checks, so events sent earlier are dropped with a warning.
 * Conversion data goes the other way: listeners share one callback list, and the delivery mode set
 * on the object is passed along with the call that invokes them.
 */
#include "platform/sdk/AttributionSdk.h"

#include <cstdlib>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace quillon::platform {

AttributionSettings AttributionSettings::FromEnvironment() {
    AttributionSettings settings;
    // getenv returns null for an unset variable, and a std::string must not be built from null, so
    // the field then stays empty.
    if (const char* key = std::getenv("QUILLON_ATTRIBUTION_DEV_KEY")) settings.DevKey = key;
    if (const char* app = std::getenv("QUILLON_ATTRIBUTION_APP_ID")) settings.AppId = app;
    return settings;
}

void LocalAttributionSdk::Initialize(const AttributionSettings& settings) {
    // An empty key is only reported; initialisation still completes and events are accepted.
    if (settings.DevKey.empty()) {
        Log::Info("[Attribution] no dev key configured (QUILLON_ATTRIBUTION_DEV_KEY); events stay local");
    }
    initialized_ = true;
    Log::Info(fmt::format("[Attribution] init app id \"{}\", dev key {}", settings.AppId, Redacted(settings.DevKey)));
}

void LocalAttributionSdk::SendEvent(std::string_view eventName, const SdkTextMap& values) {
    if (!initialized_) {
        Log::Warning(fmt::format("[Attribution] not initialised; dropped event \"{}\"", eventName));
        return;
    }
    ++sent_;
    Log::Info(fmt::format("[Attribution] sendEvent \"{}\" {}", eventName, FormatForLog(values)));
}

DisposablePtr LocalAttributionSdk::AddConversionDataListener(ConversionDataCallback callback) {
    return listeners_->Add(std::move(callback));
}

void LocalAttributionSdk::DeliverConversionData(const SdkValueMap& data) {
    Log::Info(fmt::format("[Attribution] conversion data received ({} entries)", data.size()));
    // The posted call keeps the list alive even if this stand-in is swapped out meanwhile.
    DeliverSdkCallback(delivery_, [listeners = listeners_, data] { listeners->Invoke(data); });
}

}  // namespace quillon::platform
