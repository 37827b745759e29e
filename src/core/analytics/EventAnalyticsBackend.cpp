/*
 * Forwards the hub's outside events to the event analytics SDK. Start() asks the SDK to check its
 * dependencies, and the answer, brought to the main thread, configures the SDK and connects this
 * component to the hub. From then on AnalyticsEventRegistered() receives first the buffered events
 * and then the live ones, until OnDisable() ends the subscription. The shared cell self_ lets an
 * answer that arrives late find out that the component is gone.
 */
#include "core/analytics/EventAnalyticsBackend.h"

#include <functional>
#include <utility>
#include <vector>

#include "platform/app/Device.h"
#include "platform/log/Log.h"
#include "platform/object/Ref.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/Sdks.h"

namespace quillon {

using platform::DependencyStatus;
using platform::EventParameter;
using platform::Log;

EventAnalyticsBackend::~EventAnalyticsBackend() {
    // Blanks the cell's content instead of just releasing it: a pending answer holds its own share
    // of the cell and would otherwise follow a pointer to a destroyed component.
    if (self_) *self_ = nullptr;
}

void EventAnalyticsBackend::Start() {
    auto sdk = platform::Sdks::EventAnalytics();
    if (!sdk) return;
    // One cell serves the component for life, so a repeated Start() hands out the same one and the
    // destructor has a single place to blank.
    if (!self_) self_ = std::make_shared<EventAnalyticsBackend*>(this);
    // The SDK answers on one of its own threads; the answer waits for the main thread's next drain.
    std::function<void(DependencyStatus)> onResult = [self = self_](DependencyStatus status) {
        // Reads the cell when the answer is handled, not when it was requested, so a component
        // destroyed in between is skipped.
        if (EventAnalyticsBackend* backend = *self) backend->OnDependenciesChecked(status);
    };
    sdk->CheckAndFixDependenciesAsync(platform::MainThreadDispatcher::Main().Marshal(std::move(onResult)));
}

void EventAnalyticsBackend::OnDependenciesChecked(DependencyStatus status) {
    // Leaving here means the hub is not told of this backend, so it goes on buffering outside
    // events.
    if (status != DependencyStatus::Available) {
        Log::Error(std::string("Could not resolve all event analytics dependencies: ") +
                   std::string(platform::ToString(status)));
        return;
    }
    auto sdk = platform::Sdks::EventAnalytics();
    if (!sdk) return;
    sdk->UseDefaultApp();
    sdk->SetAnalyticsCollectionEnabled(true);
    sdk->SetUserId(std::string(platform::ToString(platform::SystemInfo::DeviceTypeOf())) + "_" +
                   platform::SystemInfo::DeviceName());
    sdk->LogLoginEvent();

    // The SDK must be configured by now, because connecting replays the buffered events at once
    // and each may lead to a LogEvent call. The check keeps a second answer from subscribing
    // twice.
    if (!hubSubscription_) hubSubscription_ = Analytics::ConnectBackend(Analytics::Platforms::EventAnalytics, *this);

    Disposables().Add(sdk->AddTokenReceivedListener(&EventAnalyticsBackend::OnTokenReceived));
    Disposables().Add(sdk->AddMessageReceivedListener(&EventAnalyticsBackend::OnMessageReceived));
    Log::Info("Event analytics backend ready");
}

void EventAnalyticsBackend::OnDisable() {
    if (hubSubscription_) hubSubscription_->Dispose();
    // A null handle lets a later successful dependency check connect again.
    hubSubscription_.reset();
}

void EventAnalyticsBackend::AnalyticsEventRegistered(const Analytics::EventData& data) {
    // The hub raises each outside event to all its subscribers, so the choice is made here: flags
    // of 5 (Attribution and ServiceAnalytics) lack bit 2 and are dropped, while All (7) passes.
    if (!HasFlag(data.Platforms, Analytics::Platforms::EventAnalytics)) return;
    auto sdk = platform::Sdks::EventAnalytics();
    if (!sdk) return;
    // The hub already turns empty parameters into none; the second test covers event data built
    // elsewhere.
    if (!data.Parameters || data.Parameters->empty()) {
        sdk->LogEvent(data.Name);
        return;
    }
    // Maps each value type to what the SDK accepts: whole numbers widen to Long and fractions to
    // Double, so 0.1f arrives as about 0.1000000015. Name refers to the map's key without copying
    // it, so the visitor must not outlive the entry.
    struct ToParameter {
        const std::string& Name;
        EventParameter operator()(int v) const { return EventParameter::Long(Name, v); }
        EventParameter operator()(std::int64_t v) const { return EventParameter::Long(Name, v); }
        EventParameter operator()(float v) const { return EventParameter::Double(Name, v); }
        EventParameter operator()(double v) const { return EventParameter::Double(Name, v); }
        // Booleans go as text, in the same form that the log line and the attribution SDK get from
        // ValueText().
        EventParameter operator()(bool v) const { return EventParameter::String(Name, Analytics::ValueText(v)); }
        EventParameter operator()(const std::string& v) const { return EventParameter::String(Name, v); }
    };
    std::vector<EventParameter> parameters;
    parameters.reserve(data.Parameters->size());
    for (const auto& [key, value] : *data.Parameters) parameters.push_back(std::visit(ToParameter{key}, value));
    sdk->LogEvent(data.Name, parameters);
}

void EventAnalyticsBackend::OnTokenReceived(const std::string& token) {
    (void)token;  // a secret: never logged
    Log::Info("Received a push registration token");
}

void EventAnalyticsBackend::OnMessageReceived(const platform::PushMessage& message) {
    Log::Info("Received a new message from: " + message.From);
}

}  // namespace quillon
