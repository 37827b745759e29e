/*
 * Stands in for three outside SDKs so that tests can see what the game sends and choose what comes
 * back. Outgoing calls are appended to public vectors and counters in arrival order; incoming data
 * is pushed by the test through the Deliver methods, which invoke the listeners on the calling
 * thread. The fakes differ in when they answer: the event-analytics one holds the dependency
 * callback until told, while the service one calls back before its own method returns. Service
 * results are read at the moment of the call, so a test sets them before it creates the component
 * that asks.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdk/AttributionSdk.h"
#include "platform/reactive/CallbackList.h"
#include "platform/sdk/EventAnalyticsSdk.h"
#include "platform/sdk/ServiceAnalyticsSdk.h"

namespace quillon::testing {

struct SentEvent {
    std::string Name;
    platform::SdkTextMap Values;
};

class FakeAttributionSdk final : public platform::IAttributionSdk {
public:
    void Initialize(const platform::AttributionSettings&) override {}
    bool IsInitialized() const override { return true; }
    void SendEvent(std::string_view eventName, const platform::SdkTextMap& values) override {
        Sent.push_back({std::string(eventName), values});
    }
    platform::DisposablePtr AddConversionDataListener(ConversionDataCallback callback) override {
        return listeners_.Add(std::move(callback));
    }
    std::string_view ProviderName() const override { return "FakeAttribution"; }
    void Deliver(const platform::SdkValueMap& data) { listeners_.Invoke(data); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

    std::vector<SentEvent> Sent;

private:
    platform::CallbackList<const platform::SdkValueMap&> listeners_;
};

struct LoggedAnalyticsEvent {
    std::string Name;
    // Tells the two LogEvent overloads apart: nullopt for an event logged by name alone, a vector,
    // even an empty one, for an event logged with parameters.
    std::optional<std::vector<platform::EventParameter>> Parameters;
};

// Keeps the dependency answer until the test gives it, from a thread of the test's choice.
class FakeEventAnalyticsSdk final : public platform::IEventAnalyticsSdk {
public:
    void CheckAndFixDependenciesAsync(DependencyCallback onResult) override {
        ++Checks;
        // One callback is held at a time, so a second check before the answer replaces the first.
        pending_ = std::move(onResult);
    }
    void UseDefaultApp() override { Calls.push_back("UseDefaultApp"); }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        Calls.push_back(enabled ? "Collection:on" : "Collection:off");
    }
    void SetUserId(std::string_view userId) override { Calls.push_back("UserId:" + std::string(userId)); }
    void LogEvent(std::string_view name) override { Events.push_back({std::string(name), std::nullopt}); }
    void LogEvent(std::string_view name, const std::vector<platform::EventParameter>& parameters) override {
        Events.push_back({std::string(name), parameters});
    }
    void LogLoginEvent() override { Calls.push_back("Login"); }
    platform::DisposablePtr AddTokenReceivedListener(TokenCallback callback) override {
        return tokens_.Add(std::move(callback));
    }
    platform::DisposablePtr AddMessageReceivedListener(MessageCallback callback) override {
        return messages_.Add(std::move(callback));
    }

    bool HasPendingCheck() const { return static_cast<bool>(pending_); }
    // Answers on a worker thread, as the real SDK does, and waits for that thread to end.
    std::thread::id AnswerOnWorkerThread(platform::DependencyStatus status) {
        std::thread::id worker;
        // Taking the callback out first makes HasPendingCheck false while it runs and keeps one
        // answer per check. A check must be pending when this is called, since the callback is
        // invoked without a test.
        auto callback = std::exchange(pending_, nullptr);
        std::thread thread([&] {
            worker = std::this_thread::get_id();
            callback(status);
        });
        // The lambda holds references to locals of this method, so the thread has to end before
        // they go out of scope. Joining also makes the worker's write to the id visible here.
        thread.join();
        return worker;
    }
    void DeliverToken(const std::string& token) { tokens_.Invoke(token); }
    void DeliverMessage(const platform::PushMessage& message) { messages_.Invoke(message); }

    int Checks = 0;
    std::vector<std::string> Calls;
    std::vector<LoggedAnalyticsEvent> Events;

private:
    DependencyCallback pending_;
    platform::CallbackList<const std::string&> tokens_;
    platform::CallbackList<const platform::PushMessage&> messages_;
};

struct CustomEvent {
    std::string Name;
    platform::SdkValueMap Parameters;
};

// Answers at once (on the calling thread, as the service resumes on the main thread).
class FakeServiceAnalytics final : public platform::IServiceAnalytics {
public:
    void InitializeServicesAsync(InitializeCallback done) override {
        ++Initializations;
        // The count is raised before the callback runs, so IsInitialized already gives its final
        // answer inside it.
        done(InitError);
    }
    // Both parts matter: no request yet means false, and so does a request with InitError set.
    bool IsInitialized() const override { return Initializations > 0 && !InitError; }
    void CheckForRequiredConsentsAsync(ConsentCallback done) override {
        ++ConsentChecks;
        done(Consent);
    }
    void ProvideOptInConsent(std::string_view, bool) override {}
    void CustomData(std::string_view eventName, const platform::SdkValueMap& parameters) override {
        Custom.push_back({std::string(eventName), parameters});
    }
    void AcquisitionSource(const platform::AcquisitionSourceReport& report) override { Reports.push_back(report); }

    std::optional<platform::SdkError> InitError;
    // Handed to the callback as it stands at the call; a test fills in its identifiers or its
    // error beforehand.
    platform::ConsentCheckResult Consent;
    int Initializations = 0;
    int ConsentChecks = 0;
    std::vector<CustomEvent> Custom;
    std::vector<platform::AcquisitionSourceReport> Reports;
};

}  // namespace quillon::testing
