#include "platform/sdk/SdkTypes.h"

#include <fmt/format.h>

#include "platform/sdk/MainThreadDispatcher.h"

namespace quillon::platform {
namespace {

// Both FormatForLog overloads share this and differ only in valueText. Entries follow the map's
// key order, nothing is quoted or escaped, and an empty map gives {}.
template <class Map>
std::string FormatMap(const Map& values, auto&& valueText) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ", ";
        first = false;
        out += key;
        out += ": ";
        out += valueText(value);
    }
    out += "}";
    return out;
}

}  // namespace

std::string SdkValueText(const SdkValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(std::int64_t v) const { return fmt::format("{}", v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

std::string FormatForLog(const SdkTextMap& values) {
    return FormatMap(values, [](const std::string& v) { return v; });
}

std::string FormatForLog(const SdkValueMap& values) {
    return FormatMap(values, [](const SdkValue& v) { return SdkValueText(v); });
}

std::string Redacted(std::string_view secret) { return fmt::format("<redacted, {} chars>", secret.size()); }

// A synchronous callback runs before this returns and may call back into the caller, so callers
// settle their own state first; a posted one runs in a later drain.
void DeliverSdkCallback(SdkDelivery delivery, std::function<void()> callback) {
    if (!callback) return;
    if (delivery == SdkDelivery::Posted) {
        MainThreadDispatcher::Main().Post(std::move(callback));
    } else {
        callback();
    }
}

}  // namespace quillon::platform
