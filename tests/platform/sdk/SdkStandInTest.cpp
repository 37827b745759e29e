#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "platform/log/Log.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/Sdks.h"

using namespace quillon::platform;

namespace {

// The log member is built before SetUp and destroyed after TearDown, so it spans the whole test,
// including both resets.
class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Callbacks left in the shared queue run here, before the registry is reset, so they
        // cannot add to the counts of a later drain in the test body.
        MainThreadDispatcher::Main().Drain();
        Sdks::ResetToStandIns();
    }
    void TearDown() override {
        // This drain runs after the test body's locals are gone, so a test whose posted callbacks
        // capture its locals by reference must drain before it returns.
        MainThreadDispatcher::Main().Drain();
        Sdks::ResetToStandIns();
    }
    // Searches for a substring in the messages of all levels, so the negative checks below cover
    // every captured entry and not only one severity.
    bool LogMentions(std::string_view text) const {
        for (const auto& entry : log.Entries()) {
            if (entry.message.find(text) != std::string::npos) return true;
        }
        return false;
    }
    LogCapture log;
};

// --- publisher -------------------------------------------------------------------------------

TEST_F(SdkTest, PublisherIsReadyInsideInitializeByDefault) {
    LocalPublisherSdk publisher;
    int ready = 0;
    auto handle = publisher.AddOnReadyListener([&] { ++ready; });
    publisher.Initialize();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(publisher.IsReady());
    // A repeated Initialize and a later Tick must not report readiness again.
    publisher.Initialize();
    publisher.Tick(1.0);
    EXPECT_EQ(ready, 1);  // reports once
    int late = 0;
    // The handle can be dropped here because the late listener is called inside
    // AddOnReadyListener, before it returns.
    publisher.AddOnReadyListener([&] { ++late; });
    EXPECT_EQ(late, 1);  // a late listener still hears it
}

TEST_F(SdkTest, PublisherWithDelayIsReadyAfterThatManyTickedSeconds) {
    auto publisher = std::make_shared<LocalPublisherSdk>();
    publisher->SetReadyDelay(2.0);
    Sdks::SetPublisher(publisher);
    int ready = 0;
    auto handle = Sdks::Publisher()->AddOnReadyListener([&] { ++ready; });
    // If these 5 seconds counted, the delay of 2 seconds would already be over when Initialize is
    // called.
    Sdks::Tick(5.0);  // before Initialize nothing counts
    Sdks::Publisher()->Initialize();
    EXPECT_EQ(ready, 0);
    // 119 frames of 1/60 s come to about 1.983 s, just short of the delay of 2 s.
    for (int frame = 0; frame < 119; ++frame) Sdks::Tick(1.0 / 60.0);
    EXPECT_EQ(ready, 0);
    // If these were added, -3.0 would push the elapsed time below zero and NaN would turn the sum
    // into NaN, so the last frame below could not reach 2 s.
    Sdks::Tick(-3.0);  // bad deltas are ignored
    Sdks::Tick(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(ready, 0);
    // This is frame 120, which completes the 2 s. The extra nanosecond makes up for rounding in
    // the sum of 120 inexact steps.
    Sdks::Tick(1.0 / 60.0 + 1e-9);
    EXPECT_EQ(ready, 1);
    Sdks::Tick(10.0);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(publisher->IsReady());
}

TEST_F(SdkTest, PublisherCanBeMadeNeverReadyOrToFail) {
    LocalPublisherSdk never;
    // A negative delay means readiness is never reported, however much time is ticked.
    never.SetReadyDelay(-1.0);
    int ready = 0;
    auto a = never.AddOnReadyListener([&] { ++ready; });
    never.Initialize();
    never.Tick(1e9);
    EXPECT_EQ(ready, 0);

    LocalPublisherSdk failing;
    // A set failure replaces the ready report: the failed listener gets the reason and the ready
    // listener stays silent. The ready counter is shared with the publisher above, so it has to
    // stay 0 for both.
    failing.SetFailure("offline");
    std::string reason;
    auto b = failing.AddOnReadyListener([&] { ++ready; });
    auto c = failing.AddOnFailedListener([&](const std::string& r) { reason = r; });
    failing.Initialize();
    failing.Tick(1.0);
    EXPECT_EQ(reason, "offline");
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(failing.IsReady());
}

// --- event analytics and push ----------------------------------------------------------------

TEST_F(SdkTest, PushTokenNeverAppearsInTheLog) {
    auto sdk = std::make_shared<LocalEventAnalyticsSdk>();
    Sdks::SetEventAnalytics(sdk);
    const std::string token = "fcm-TOKEN-3f9a2b7c61d04e55";
    std::string received;
    auto handle = Sdks::EventAnalytics()->AddTokenReceivedListener([&](const std::string& t) { received = t; });
    sdk->DeliverToken(token);
    EXPECT_EQ(received, token);
    EXPECT_TRUE(LogMentions("token received"));
    EXPECT_FALSE(LogMentions(token));
    // A fragment is checked too, because a shortened or partly masked token would get past the
    // search for the whole one.
    EXPECT_FALSE(LogMentions("3f9a2b7c"));

    PushMessage message{"sender-42", "m1", {{"body", "hello"}}};
    std::string from;
    auto messages = sdk->AddMessageReceivedListener([&](const PushMessage& m) { from = m.From; });
    sdk->DeliverMessage(message);
    EXPECT_EQ(from, "sender-42");
    // Only the body is checked here; the test does not say whether the sender may be logged.
    EXPECT_FALSE(LogMentions("hello"));
}

TEST_F(SdkTest, EventAnalyticsLogsEventsWithTypedParameters) {
    LocalEventAnalyticsSdk sdk;
    // Starts at a value other than the expected one, so the assertion also proves that the
    // callback ran, and that it ran inside the call.
    DependencyStatus status = DependencyStatus::UnavailableOther;
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    ASSERT_EQ(status, DependencyStatus::Available);
    sdk.UseDefaultApp();
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.SetUserId("Desktop_box");
    sdk.LogLoginEvent();
    sdk.LogEvent("Raid_Start", {EventParameter::Long("level", 3), EventParameter::Double("ratio", 0.25),
                                EventParameter::String("arena", "Forest")});
    EXPECT_TRUE(LogMentions("setUserId \"Desktop_box\""));
    EXPECT_TRUE(LogMentions("logEvent \"login\""));
    // Parameters appear in the order they were passed, each with its type name.
    EXPECT_TRUE(LogMentions("logEvent \"Raid_Start\" {level: 3 (long), ratio: 0.25 (double), arena: Forest (string)}"));
    // LogLoginEvent counts like any LogEvent call, so login and Raid_Start make 2.
    EXPECT_EQ(sdk.LoggedEventCount(), 2);

    // With collection switched off an event is dropped and the count stays at 2.
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.LogEvent("Hidden");
    EXPECT_EQ(sdk.LoggedEventCount(), 2);
}

TEST_F(SdkTest, EventAnalyticsRefusesWorkUntilDependenciesAreAvailable) {
    LocalEventAnalyticsSdk sdk;
    sdk.SetDependencyStatus(DependencyStatus::UnavailableMissing);
    DependencyStatus status = DependencyStatus::Available;
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    EXPECT_EQ(status, DependencyStatus::UnavailableMissing);
    sdk.UseDefaultApp();
    sdk.LogEvent("Early");
    EXPECT_EQ(sdk.LoggedEventCount(), 0);
    EXPECT_GE(log.Count(LogLevel::Warning), 2u);
}

TEST_F(SdkTest, DependencyResultFromAWorkerThreadIsMarshalledToTheMainThread) {
    LocalEventAnalyticsSdk sdk;
    sdk.SetResultDelivery(LocalEventAnalyticsSdk::ResultDelivery::WorkerThread);
    std::thread::id ranOn;
    // The optional tells "not called yet" apart from every real status.
    std::optional<DependencyStatus> status;
    auto onMain = MainThreadDispatcher::Main().Marshal(std::function<void(DependencyStatus)>([&](DependencyStatus s) {
        status = s;
        ranOn = std::this_thread::get_id();
    }));
    sdk.CheckAndFixDependenciesAsync(onMain);
    // After this wait the worker has delivered its result, but the marshalled callback has only
    // queued a call. That is why status is still empty until the drain.
    sdk.WaitForWorkers();
    EXPECT_FALSE(status.has_value());
    MainThreadDispatcher::Main().Drain();
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(SdkTest, PostedDependencyResultArrivesOnTheNextDrain) {
    LocalEventAnalyticsSdk sdk;
    sdk.SetResultDelivery(LocalEventAnalyticsSdk::ResultDelivery::Posted);
    bool called = false;
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) { called = true; });
    // Posted delivery goes through the main dispatcher even though no other thread is involved, so
    // the callback cannot run inside the call.
    EXPECT_FALSE(called);
    MainThreadDispatcher::Main().Drain();
    EXPECT_TRUE(called);
}

// --- attribution -----------------------------------------------------------------------------

TEST_F(SdkTest, AttributionNeverLogsItsDevKeyAndLogsEventsWithTheirValues) {
    LocalAttributionSdk sdk;
    sdk.SendEvent("Early", {});
    EXPECT_EQ(sdk.SentEventCount(), 0);  // not initialised yet
    const std::string devKey = "DEVKEY-9c1e77aa";
    sdk.Initialize(AttributionSettings{devKey, "com.example.quillon"});
    sdk.SendEvent("Level-Up", {{"level", "3"}, {"hero", "Knight"}});
    // The count is 1 and not 2: the event sent before Initialize was dropped, not kept for sending
    // later.
    EXPECT_EQ(sdk.SentEventCount(), 1);
    // The log has hero before level although the call gives level first, so the text follows key
    // order and not call order.
    EXPECT_TRUE(LogMentions("sendEvent \"Level-Up\" {hero: Knight, level: 3}"));
    EXPECT_FALSE(LogMentions(devKey));
    EXPECT_FALSE(LogMentions("9c1e77aa"));
}

TEST_F(SdkTest, AttributionDeliversConversionDataToListeners) {
    LocalAttributionSdk sdk;
    SdkValueMap received;
    auto handle = sdk.AddConversionDataListener([&](const SdkValueMap& data) { received = data; });
    // The text is wrapped in std::string to make the value's type exact, instead of leaving it to
    // a conversion from a char pointer.
    SdkValueMap data{{"campaign", std::string("spring")}, {"is_first_launch", true}, {"cost", 0.5}};
    sdk.DeliverConversionData(data);
    EXPECT_EQ(received, data);
    handle->Dispose();
    // An empty map would overwrite received if the disposed listener were still called, so the
    // unchanged data proves that Dispose unsubscribed it.
    sdk.DeliverConversionData({});
    EXPECT_EQ(received, data);
}

// --- social ----------------------------------------------------------------------------------

TEST_F(SdkTest, SocialHideGameCallbackIsDeliveredBothWays) {
    auto social = std::make_shared<LocalSocialSdk>();
    Sdks::SetSocial(social);
    std::vector<bool> shown;
    bool initCalled = false;
    // The return value tells whether there was a callback to deliver to.
    EXPECT_FALSE(social->TriggerHideGame(false));  // nothing to call before init
    Sdks::Social()->Initialize([&] { initCalled = true; }, [&](bool isGameShown) { shown.push_back(isGameShown); });
    EXPECT_TRUE(initCalled);
    ASSERT_TRUE(Sdks::Social()->IsInitialized());
    Sdks::Social()->ActivateApp();
    EXPECT_EQ(social->ActivationCount(), 1);
    EXPECT_TRUE(social->TriggerHideGame(false));
    EXPECT_TRUE(social->TriggerHideGame(true));
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));

    social->SetDelivery(SdkDelivery::Posted);
    social->TriggerHideGame(false);
    // Under posted delivery the third value waits in the queue, so the size stays at 2 until the
    // drain.
    EXPECT_EQ(shown.size(), 2u);
    MainThreadDispatcher::Main().Drain();
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

TEST_F(SdkTest, SocialInitFailureStillCallsBackButReportsNotInitialised) {
    LocalSocialSdk social;
    social.SetInitSucceeds(false);
    bool initCalled = false;
    // The init callback reports completion, not success, so callers have to ask IsInitialized. The
    // hide-game callback may be null.
    social.Initialize([&] { initCalled = true; }, nullptr);
    EXPECT_TRUE(initCalled);
    EXPECT_FALSE(social.IsInitialized());
    social.ActivateApp();
    // Activation is ignored while the SDK is not initialised.
    EXPECT_EQ(social.ActivationCount(), 0);
}

// --- engine analytics service ----------------------------------------------------------------

TEST_F(SdkTest, ServiceAnalyticsInitialisesChecksConsentAndRecordsEvents) {
    LocalServiceAnalytics service;
    service.CustomData("Early", {});
    EXPECT_EQ(service.RecordedEventCount(), 0);
    service.SetConsentIdentifiers({"pipl", "gdpr"});
    // Starts out holding an error, so an empty optional afterwards proves that the callback ran
    // and reported success.
    std::optional<SdkError> initError{SdkError{}};
    service.InitializeServicesAsync([&](const std::optional<SdkError>& e) { initError = e; });
    EXPECT_FALSE(initError.has_value());
    ConsentCheckResult consent;
    service.CheckForRequiredConsentsAsync([&](const ConsentCheckResult& r) { consent = r; });
    EXPECT_FALSE(consent.Error.has_value());
    // The identifiers come back in the order they were set, with pipl before gdpr.
    EXPECT_EQ(consent.ConsentIdentifiers, (std::vector<std::string>{"pipl", "gdpr"}));

    service.CustomData("FPS", {{"fps", std::int64_t{60}}, {"stage", std::string("battle_start")}, {"timeSpan", 5.0}});
    // A whole double is logged without a decimal point: 5.0 becomes 5.
    EXPECT_TRUE(LogMentions("customData \"FPS\" {fps: 60, stage: battle_start, timeSpan: 5}"));
    AcquisitionSourceReport report;
    report.CampaignName = "spring";
    report.Cost = 1.5f;
    // ProviderName returns a view and its owner is a temporary. The temporary lives until the end
    // of this statement, so the text is copied into a std::string in time.
    report.Provider = std::string(LocalAttributionSdk().ProviderName());
    service.AcquisitionSource(report);
    EXPECT_TRUE(LogMentions("campaign spring"));
    EXPECT_TRUE(LogMentions("cost 1.5"));

    service.ProvideOptInConsent("gdpr", false);
    service.CustomData("AfterOptOut", {});
    // Only the FPS event counts. The event before initialisation and the one after the opt-out are
    // dropped, and the acquisition report does not raise the count.
    EXPECT_EQ(service.RecordedEventCount(), 1);
}

TEST_F(SdkTest, ServiceAnalyticsConsentErrorIsReportedAsConsentKind) {
    LocalServiceAnalytics service;
    service.SetConsentError(SdkError{SdkErrorKind::Consent, "consent required"});
    service.SetDelivery(SdkDelivery::Posted);
    // The completion callback is optional here; null is accepted even with posted delivery.
    service.InitializeServicesAsync(nullptr);
    std::optional<ConsentCheckResult> consent;
    service.CheckForRequiredConsentsAsync([&](const ConsentCheckResult& r) { consent = r; });
    EXPECT_FALSE(consent.has_value());
    MainThreadDispatcher::Main().Drain();
    // Checks both levels first, since the next line dereferences the result and its error.
    ASSERT_TRUE(consent && consent->Error);
    EXPECT_EQ(consent->Error->Kind, SdkErrorKind::Consent);
}

// --- registry --------------------------------------------------------------------------------

class FakeAttribution : public IAttributionSdk {
public:
    MOCK_METHOD(void, Initialize, (const AttributionSettings&), (override));
    MOCK_METHOD(bool, IsInitialized, (), (const, override));
    MOCK_METHOD(void, SendEvent, (std::string_view, const SdkTextMap&), (override));
    MOCK_METHOD(DisposablePtr, AddConversionDataListener, (ConversionDataCallback), (override));
    MOCK_METHOD(std::string_view, ProviderName, (), (const, override));
};

TEST_F(SdkTest, RegistrySwapsInFakesAndPutsStandInsBack) {
    auto fake = std::make_shared<FakeAttribution>();
    // Without a Times clause gMock expects exactly one matching call, and it checks this when the
    // fake is destroyed. The expectation has to be set before SendEvent is called.
    EXPECT_CALL(*fake, SendEvent(std::string_view("Level-Up"), SdkTextMap{{"level", "2"}}));
    Sdks::SetAttribution(fake);
    Sdks::Attribution()->SendEvent("Level-Up", {{"level", "2"}});
    Sdks::SetAttribution(nullptr);
    EXPECT_NE(Sdks::Attribution().get(), fake.get());
    EXPECT_NE(dynamic_cast<LocalAttributionSdk*>(Sdks::Attribution().get()), nullptr);
}

}  // namespace
