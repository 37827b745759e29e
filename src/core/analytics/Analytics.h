#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Event.h"
#include "platform/storage/Json.h"

namespace quillon {

// The game's one analytics hub, with two channels.
//
// The internal event bus (RegisterEvent) counts named game moments and raises EventRegistered;
// nothing of it leaves the device. The outside channel (RegisterThirdPartyEvent) sends named
// events to the outside services chosen by Platforms flags: the attribution SDK directly, the
// event-analytics and the engine service backends through ThirdPartyEventRegistered once they
// have registered. Until both have, every outside event is kept in LoggedEvents and each backend
// replays the whole list to itself when it registers.
//
// Main thread only.
class Analytics {
public:
    enum class Platforms : int {
        None = 0,  // no flags; not a member of the set (its text is "0")
        Attribution = 1,
        EventAnalytics = 2,
        ServiceAnalytics = 4,
        Publisher = 8,  // used by no event and handled by no backend
        All = 7,        // the three backends, not Publisher
    };

    using ParameterValue = std::variant<int, std::int64_t, float, double, bool, std::string>;
    // Kept in the order the parameters were added.
    using Parameters = platform::OrderedMap<std::string, ParameterValue>;
    using Counts = std::pair<int, int>;

    // One outside event.
    struct EventData {
        std::string Name;
        std::optional<Analytics::Parameters> Parameters;
        Analytics::Platforms Platforms = Analytics::Platforms::All;
    };

    Analytics() = delete;

    // Internal bus: counts the header (both counts are the registrations since the last Clear)
    // and raises EventRegistered with the event and its counts.
    static void RegisterEvent(const AnalyticEvent& analyticEvent);
    static void RegisterEvent(std::string header) { RegisterEvent(AnalyticEvent{std::move(header)}); }
    // Forgets every count; done once at every start of the game.
    static void Clear();

    // Outside channel. Blanks in the name become "-". Absent or empty parameters both count as
    // no parameters.
    static void RegisterThirdPartyEvent(std::string eventName, std::optional<Parameters> parameters = std::nullopt,
                                        Platforms platforms = Platforms::All);
    // A backend is ready; once all three are, the replay buffer is emptied and stays unused.
    static void NotifyRegistration(Platforms platform);
    // Connects an outside backend: `forward` hears every outside event from now on and, at once,
    // each one buffered so far (over a copy of the buffer); then `platform` counts as registered.
    // Disposing the handle ends the subscription.
    static platform::DisposablePtr ConnectBackend(Platforms platform, std::function<void(const EventData&)> forward);
    // The same for a backend component: its AnalyticsEventRegistered hears the events while it exists.
    template <class Backend>
    static platform::DisposablePtr ConnectBackend(Platforms platform, Backend& backend) {
        platform::Ref<Backend> self(&backend);
        return ConnectBackend(platform, [self](const EventData& data) {
            if (Backend* alive = self.Get()) alive->AnalyticsEventRegistered(data);
        });
    }

    static platform::Event<const AnalyticEvent&, Counts>& EventRegistered();
    static platform::Event<const EventData&>& ThirdPartyEventRegistered();

    static const std::unordered_map<AnalyticEvent, Counts>& Events();
    static const std::vector<EventData>& LoggedEvents();
    static Platforms Registered();

    // The hub as at application start: no counts, no buffered events, only the attribution SDK
    // registered, no listeners. For tests and tools.
    static void ResetState();

    // Text forms used in log lines and for the attribution SDK.
    static std::string ToString(Platforms platforms);
    static std::string ValueText(const ParameterValue& value);
};

constexpr Analytics::Platforms operator|(Analytics::Platforms a, Analytics::Platforms b) {
    return static_cast<Analytics::Platforms>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr Analytics::Platforms operator&(Analytics::Platforms a, Analytics::Platforms b) {
    return static_cast<Analytics::Platforms>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr Analytics::Platforms& operator|=(Analytics::Platforms& a, Analytics::Platforms b) { return a = a | b; }
// Whether every flag of `flag` is set in `value`.
constexpr bool HasFlag(Analytics::Platforms value, Analytics::Platforms flag) { return (value & flag) == flag; }

}  // namespace quillon
