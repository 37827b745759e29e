/*
 * Simulates an analytics and push service by logging each call. Calls must come in order: a
 * dependency check that finds Available, then UseDefaultApp, and only then do SetUserId and
 * LogEvent get past Ready. The check's result reaches its callback directly, through the
 * main-thread dispatcher or on a new thread, depending on the delivery mode. Tokens and messages
 * skip that gate and go straight to their listener lists on the calling thread.
 */
#include "platform/sdk/EventAnalyticsSdk.h"

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/sdk/MainThreadDispatcher.h"

namespace quillon::platform {

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

// Destroying a std::thread that is still joinable terminates the program, so the workers are
// joined before the members go away.
LocalEventAnalyticsSdk::~LocalEventAnalyticsSdk() { WaitForWorkers(); }

void LocalEventAnalyticsSdk::CheckAndFixDependenciesAsync(DependencyCallback onResult) {
    // The status is copied so that a posted or threaded callback reports the value checked here,
    // even if SetDependencyStatus runs meanwhile. checked_ is set before any callback, which may
    // therefore call UseDefaultApp at once.
    DependencyStatus status = status_;
    checked_ = status == DependencyStatus::Available;
    Log::Info(fmt::format("[EventAnalytics] dependency check: {}", ToString(status)));
    if (!onResult) return;
    switch (delivery_) {
        case ResultDelivery::Synchronous:
            onResult(status);
            break;
        case ResultDelivery::Posted:
            MainThreadDispatcher::Main().Post([onResult = std::move(onResult), status] { onResult(status); });
            break;
        case ResultDelivery::WorkerThread: {
            std::lock_guard lock(workersMutex_);
            workers_.emplace_back([onResult = std::move(onResult), status] { onResult(status); });
            break;
        }
    }
}

// Must not be called from a worker's own callback, since a thread cannot join itself.
void LocalEventAnalyticsSdk::WaitForWorkers() {
    std::vector<std::thread> workers;
    {
        // The lock covers only the swap. Joining while holding it would deadlock with a callback
        // that starts another WorkerThread check, which needs the same mutex.
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (auto& worker : workers) worker.join();
}

// Both flags count: a later failed check clears checked_ and blocks calls again, although haveApp_
// stays set.
bool LocalEventAnalyticsSdk::Ready(std::string_view what) const {
    if (checked_ && haveApp_) return true;
    Log::Warning(fmt::format("[EventAnalytics] {} before the SDK is ready; dropped", what));
    return false;
}

void LocalEventAnalyticsSdk::UseDefaultApp() {
    if (!checked_) {
        Log::Warning("[EventAnalytics] default app requested before a successful dependency check");
        return;
    }
    haveApp_ = true;
    Log::Info("[EventAnalytics] default app instance");
}

void LocalEventAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled;
    Log::Info(fmt::format("[EventAnalytics] collection {}", enabled ? "on" : "off"));
}

void LocalEventAnalyticsSdk::SetUserId(std::string_view userId) {
    if (!Ready("setUserId")) return;
    userId_ = std::string(userId);
    Log::Info(fmt::format("[EventAnalytics] setUserId \"{}\"", userId));
}

void LocalEventAnalyticsSdk::LogEvent(std::string_view name) { LogEvent(name, {}); }

void LocalEventAnalyticsSdk::LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
    if (!Ready(fmt::format("event \"{}\"", name))) return;
    // Events held back here are not counted in logged_. The switch affects events only; SetUserId
    // ignores it.
    if (!collection_) {
        Log::Info(fmt::format("[EventAnalytics] collection off; not sending \"{}\"", name));
        return;
    }
    ++logged_;
    if (parameters.empty()) {
        Log::Info(fmt::format("[EventAnalytics] logEvent \"{}\"", name));
        return;
    }
    std::string text;
    for (const auto& parameter : parameters) {
        // Two parameters, Long level 3 and String mode hard, give "level: 3 (long), mode: hard
        // (string)"; the final format adds the outer braces.
        if (!text.empty()) text += ", ";
        struct Visitor {
            std::string operator()(std::int64_t v) const { return fmt::format("{} (long)", v); }
            std::string operator()(double v) const { return fmt::format("{} (double)", v); }
            std::string operator()(const std::string& v) const { return fmt::format("{} (string)", v); }
        };
        text += parameter.Name + ": " + std::visit(Visitor{}, parameter.Value);
    }
    Log::Info(fmt::format("[EventAnalytics] logEvent \"{}\" {{{}}}", name, text));
}

void LocalEventAnalyticsSdk::LogLoginEvent() { LogEvent("login"); }

DisposablePtr LocalEventAnalyticsSdk::AddTokenReceivedListener(TokenCallback callback) {
    return tokenListeners_.Add(std::move(callback));
}

DisposablePtr LocalEventAnalyticsSdk::AddMessageReceivedListener(MessageCallback callback) {
    return messageListeners_.Add(std::move(callback));
}

void LocalEventAnalyticsSdk::DeliverToken(const std::string& token) {
    Log::Info(fmt::format("[Push] registration token received: {}", Redacted(token)));
    tokenListeners_.Invoke(token);
}

void LocalEventAnalyticsSdk::DeliverMessage(const PushMessage& message) {
    Log::Info(fmt::format("[Push] message received from \"{}\" ({} data entries)", message.From, message.Data.size()));
    messageListeners_.Invoke(message);
}

}  // namespace quillon::platform
