#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace quillon::platform {

// A value an outside SDK hands us or takes from us: nothing, a flag, an integer, a number or text.
using SdkValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
using SdkValueMap = std::map<std::string, SdkValue>;
using SdkTextMap = std::map<std::string, std::string>;

// How a stand-in delivers the results that a real SDK reports later: inside the call, or posted
// to MainThreadDispatcher::Main() for the engine's next drain.
enum class SdkDelivery { Synchronous, Posted };

// Text form for log lines: "null", "true"/"false", decimals, the text itself.
std::string SdkValueText(const SdkValue& value);
// "{a: 1, b: x}" for log lines.
std::string FormatForLog(const SdkTextMap& values);
std::string FormatForLog(const SdkValueMap& values);
// What a log line may show of a secret: only its length.
std::string Redacted(std::string_view secret);

// Runs the callback at once or posts it, as `delivery` says.
void DeliverSdkCallback(SdkDelivery delivery, std::function<void()> callback);

}  // namespace quillon::platform
