/*
 * Keeps the hub's state in one lazily built object and routes events through it. An internal event
 * updates its counts and is passed to the listeners of EventRegistered. An outside event is
 * tidied, logged, sent to the attribution SDK if flagged, raised to the connected backends and
 * then buffered while a backend is still awaited. ConnectBackend() joins a late backend to that
 * stream, and NotifyRegistration() ends the buffering once the registered flags equal All.
 */
#include "core/analytics/Analytics.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/log/Log.h"
#include "platform/text/TextFormat.h"
#include "platform/sdk/Sdks.h"
#include "platform/log/RunGuarded.h"

namespace quillon {

using platform::Log;

namespace {

// Room reserved for distinct headers before the map has to rehash; not a limit on how many can be
// counted.
constexpr std::size_t EVENTS_CAPACITY = 1000;

struct HubState {
    std::unordered_map<AnalyticEvent, Analytics::Counts> Events;
    std::vector<Analytics::EventData> LoggedEvents;
    // Attribution is called directly instead of through a subscription, so it starts out
    // registered. The buffer then waits for the other two: 1 | 2 | 4 = 7, which is All.
    Analytics::Platforms Registered = Analytics::Platforms::Attribution;
    platform::Event<const AnalyticEvent&, Analytics::Counts> EventRegistered;
    platform::Event<const Analytics::EventData&> ThirdPartyEventRegistered;

    HubState() { Events.reserve(EVENTS_CAPACITY); }
};

// Built on first use, so a call made during the initialisation of another static still finds a
// complete hub.
HubState& Hub() {
    static HubState state;
    return state;
}

struct NamedPlatform {
    Analytics::Platforms Value;
    const char* Name;
};
// The flag set's members, ascending by value, as the flag text is built from the largest member
// down. None is only this code's name for no flags: the set has no such member, so 0 is "0".
constexpr NamedPlatform PLATFORM_NAMES[] = {
    {Analytics::Platforms::Attribution, "Attribution"},
    {Analytics::Platforms::EventAnalytics, "EventAnalytics"},
    {Analytics::Platforms::ServiceAnalytics, "ServiceAnalytics"},
    {Analytics::Platforms::All, "All"},
    {Analytics::Platforms::Publisher, "Publisher"},
};

}  // namespace

void Analytics::RegisterEvent(const AnalyticEvent& analyticEvent) {
    HubState& hub = Hub();
    // A new header starts at {1, 1}; for a known one try_emplace changes nothing and both counts
    // go up by one.
    auto [it, added] = hub.Events.try_emplace(analyticEvent, Counts{1, 1});
    if (!added) {
        ++it->second.first;
        ++it->second.second;
    }
    // Copied out of the map first, so the values stay valid even if a listener calls Clear().
    const Counts counts = it->second;
    if (hub.EventRegistered.HasListeners()) hub.EventRegistered.Invoke(analyticEvent, counts);
}

void Analytics::Clear() {
    std::unordered_map<AnalyticEvent, Counts> fresh;
    fresh.reserve(EVENTS_CAPACITY);
    Hub().Events = std::move(fresh);
}

void Analytics::RegisterThirdPartyEvent(std::string eventName, std::optional<Parameters> parameters,
                                        Platforms platforms) {
    HubState& hub = Hub();
    std::replace(eventName.begin(), eventName.end(), ' ', '-');
    // From here on, a present optional means at least one parameter.
    if (parameters && parameters->empty()) parameters.reset();

    std::string paramText;
    if (parameters) {
        paramText = ", params:";
        bool first = true;
        for (const auto& [key, value] : *parameters) {
            if (!first) paramText += ' ';
            first = false;
            paramText += "[" + key + ", " + ValueText(value) + "]";
        }
    }
    Log::Info(platform::Format("Sending event[{0}]:{1}{2}", ToString(platforms), eventName, paramText));

    if (HasFlag(platforms, Platforms::Attribution)) {
        platform::SdkTextMap values;
        if (parameters) {
            for (const auto& [key, value] : *parameters) values[key] = ValueText(value);
        }
        if (auto attribution = platform::Sdks::Attribution()) attribution->SendEvent(eventName, values);
    }

    // The name and parameters are moved from here, so the log line and the attribution call have
    // to come earlier.
    EventData data{std::move(eventName), std::move(parameters), platforms};
    // The backends talk to outside SDKs; a failing one is logged and neither reaches the game nor
    // keeps the event from the other backends.
    hub.ThirdPartyEventRegistered.InvokeEach(
        [&data](const std::exception_ptr& error) {
            Log::Exception("An analytics backend failed on \"" + data.Name + "\": " + platform::DescribeException(error) +
                           "; the other backends still get the event.");
        },
        data);

    // Comes after the listeners have run, as the move empties data. The event is kept whatever
    // platforms it names; filtering is left to the backend that replays it.
    if (hub.Registered != Platforms::All) hub.LoggedEvents.push_back(std::move(data));
}

void Analytics::NotifyRegistration(Platforms platform) {
    HubState& hub = Hub();
    // Setting a flag that is already set changes nothing, so a repeated registration does no harm
    // to the state.
    hub.Registered |= platform;
    if (hub.Registered == Platforms::All) {
        hub.LoggedEvents.clear();
        hub.LoggedEvents.shrink_to_fit();
    }
}

// Subscribes before the replay, so an event that `forward` itself raises meanwhile arrives through
// the subscription; the copied list does not hold it, so it is not replayed as well.
platform::DisposablePtr Analytics::ConnectBackend(Platforms platform, std::function<void(const EventData&)> forward) {
    platform::DisposablePtr subscription = Hub().ThirdPartyEventRegistered.Subscribe(forward);
    // A copy: forwarding must not see the buffer change under it.
    const std::vector<EventData> logged = Hub().LoggedEvents;
    for (const EventData& data : logged) forward(data);
    // Has to follow the copying of the buffer: when this completes the set, the call empties
    // LoggedEvents.
    NotifyRegistration(platform);
    return subscription;
}

platform::Event<const AnalyticEvent&, Analytics::Counts>& Analytics::EventRegistered() { return Hub().EventRegistered; }

platform::Event<const Analytics::EventData&>& Analytics::ThirdPartyEventRegistered() {
    return Hub().ThirdPartyEventRegistered;
}

// Gives the live map and not a snapshot, so later registrations and Clear() show through the
// reference.
const std::unordered_map<AnalyticEvent, Analytics::Counts>& Analytics::Events() { return Hub().Events; }

const std::vector<Analytics::EventData>& Analytics::LoggedEvents() { return Hub().LoggedEvents; }

Analytics::Platforms Analytics::Registered() { return Hub().Registered; }

// Resets the hub field by field, so a field added to HubState needs its own line here.
void Analytics::ResetState() {
    HubState& hub = Hub();
    Clear();
    hub.LoggedEvents.clear();
    hub.Registered = Platforms::Attribution;
    hub.EventRegistered.Clear();
    hub.ThirdPartyEventRegistered.Clear();
}

// An exact match wins, so 7 is "All". Otherwise 5 skips Publisher and All, takes ServiceAnalytics
// (rest 1) and then Attribution (rest 0), giving "Attribution, ServiceAnalytics"; 15 gives "All,
// Publisher".
std::string Analytics::ToString(Platforms platforms) {
    const int value = static_cast<int>(platforms);
    for (const NamedPlatform& named : PLATFORM_NAMES) {
        if (static_cast<int>(named.Value) == value) return named.Name;
    }
    // A combination: the largest members that fit, written smallest first, joined by ", ".
    int rest = value;
    std::vector<const char*> names;
    for (auto it = std::rbegin(PLATFORM_NAMES); it != std::rend(PLATFORM_NAMES); ++it) {
        const int bits = static_cast<int>(it->Value);
        if (bits != 0 && (rest & bits) == bits) {
            rest -= bits;
            names.push_back(it->Name);
        }
    }
    // Bits without a name turn the whole value into a number: 17 takes Attribution, is left with
    // 16 and gives "17". Zero matches no member and gives "0".
    if (rest != 0 || names.empty()) return std::to_string(value);
    std::string text;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!text.empty()) text += ", ";
        text += *it;
    }
    return text;
}

std::string Analytics::ValueText(const ParameterValue& value) {
    // One overload per alternative of ParameterValue. A type added to the variant needs one here
    // and in the visitor of EventAnalyticsBackend, or it may convert to another type or fail to
    // compile.
    struct Visitor {
        std::string operator()(int v) const { return platform::ToString(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return platform::ToString(v); }
        std::string operator()(double v) const { return platform::ToString(v); }
        std::string operator()(bool v) const { return platform::ToString(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace quillon
