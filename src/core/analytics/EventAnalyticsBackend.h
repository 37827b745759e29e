#pragma once

#include <memory>
#include <string>

#include "core/analytics/Analytics.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/Disposable.h"
#include "platform/sdk/EventAnalyticsSdk.h"

namespace quillon {

// Forwards the hub's outside events flagged EventAnalytics to the event-analytics and
// push-messaging SDK. On start it asks the SDK to check its dependencies; the answer comes on a
// worker thread and is handed to the main thread before anything else happens. When the SDK is
// available the backend sets it up, replays the hub's buffered events to itself and registers.
class EventAnalyticsBackend : public platform::Behaviour {
    QUILLON_COMPONENT(EventAnalyticsBackend)

public:
    EventAnalyticsBackend() = default;
    // A copy shares no subscription or pending answer with the original.
    EventAnalyticsBackend(const EventAnalyticsBackend& other) : Behaviour(other) {}
    ~EventAnalyticsBackend() override;

    void Start() override;
    void OnDisable() override;

    // The hub's listener: only events flagged EventAnalytics go on.
    void AnalyticsEventRegistered(const Analytics::EventData& data);
    // Push notifications; any thread. They only write log lines, and the token is never logged.
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const platform::PushMessage& message);

    bool IsRegistered() const { return static_cast<bool>(hubSubscription_); }

private:
    void OnDependenciesChecked(platform::DependencyStatus status);

    platform::DisposablePtr hubSubscription_;
    // Points at this backend until it is destroyed. Shared with the pending dependency answer,
    // which may be copied on the SDK's thread (shared_ptr counts are thread-safe; the pointer
    // itself is only read and written on the main thread).
    std::shared_ptr<EventAnalyticsBackend*> self_;
};

}  // namespace quillon
