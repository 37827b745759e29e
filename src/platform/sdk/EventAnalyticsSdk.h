#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/reactive/CallbackList.h"
#include "platform/sdk/SdkTypes.h"

namespace quillon::platform {

// Result of the SDK's dependency check; only Available lets it work.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view ToString(DependencyStatus status);

// One typed parameter of an analytics event: integer, floating or text.
struct EventParameter {
    std::string Name;
    std::variant<std::int64_t, double, std::string> Value;

    static EventParameter Long(std::string name, std::int64_t value) { return {std::move(name), value}; }
    static EventParameter Double(std::string name, double value) { return {std::move(name), value}; }
    static EventParameter String(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
};

struct PushMessage {
    std::string From;
    std::string MessageId;
    SdkTextMap Data;
};

// The event-analytics and push-messaging service.
// The dependency check reports on one of the SDK's worker threads in the real service: receivers
// hand the result to the main thread (MainThreadDispatcher::Marshal) before touching game state.
// Token and message notifications may also arrive on other threads.
class IEventAnalyticsSdk {
public:
    using DependencyCallback = std::function<void(DependencyStatus status)>;
    using TokenCallback = std::function<void(const std::string& token)>;
    using MessageCallback = std::function<void(const PushMessage& message)>;

    virtual ~IEventAnalyticsSdk() = default;
    virtual void CheckAndFixDependenciesAsync(DependencyCallback onResult) = 0;
    // Takes the default app instance; the calls below need it.
    virtual void UseDefaultApp() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) = 0;
    // The service's predefined "login" event.
    virtual void LogLoginEvent() = 0;
    virtual DisposablePtr AddTokenReceivedListener(TokenCallback callback) = 0;
    virtual DisposablePtr AddMessageReceivedListener(MessageCallback callback) = 0;
};

// Stand-in: logs what it would send; never logs a push token.
class LocalEventAnalyticsSdk final : public IEventAnalyticsSdk {
public:
    // Synchronous and Posted as SdkDelivery; WorkerThread calls back on a thread of its own, as
    // the real service does.
    enum class ResultDelivery { Synchronous, Posted, WorkerThread };

    LocalEventAnalyticsSdk() = default;
    ~LocalEventAnalyticsSdk() override;
    LocalEventAnalyticsSdk(const LocalEventAnalyticsSdk&) = delete;
    LocalEventAnalyticsSdk& operator=(const LocalEventAnalyticsSdk&) = delete;

    void CheckAndFixDependenciesAsync(DependencyCallback onResult) override;
    void UseDefaultApp() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(std::string_view userId) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) override;
    void LogLoginEvent() override;
    DisposablePtr AddTokenReceivedListener(TokenCallback callback) override;
    DisposablePtr AddMessageReceivedListener(MessageCallback callback) override;

    void SetDependencyStatus(DependencyStatus status) { status_ = status; }
    void SetResultDelivery(ResultDelivery delivery) { delivery_ = delivery; }
    // Waits for dependency results still on their worker threads.
    void WaitForWorkers();
    // Play the push service's notifications to the listeners (main thread in this stand-in).
    void DeliverToken(const std::string& token);
    void DeliverMessage(const PushMessage& message);

    bool CollectionEnabled() const { return collection_; }
    const std::string& UserId() const { return userId_; }
    int LoggedEventCount() const { return logged_; }

private:
    bool Ready(std::string_view what) const;

    DependencyStatus status_ = DependencyStatus::Available;
    ResultDelivery delivery_ = ResultDelivery::Synchronous;
    bool checked_ = false;
    bool haveApp_ = false;
    bool collection_ = true;
    std::string userId_;
    int logged_ = 0;
    std::mutex workersMutex_;
    std::vector<std::thread> workers_;
    CallbackList<const std::string&> tokenListeners_;
    CallbackList<const PushMessage&> messageListeners_;
};

}  // namespace quillon::platform
