/*
 * Follows analytics events from the hub to the fake SDKs through the real backend components. The
 * hub raises each outside event at once and also buffers it until both the event-analytics and the
 * service backend have registered; each backend gets the buffer replayed on registration and
 * forwards what carries its flag. Registration is asynchronous, so the tests step frames and drain
 * the main-thread queue before they look at results. A separate internal bus counts events by
 * header and stays inside the game. Hub, SDK fakes and dispatcher are process-wide, and the
 * fixture sets them up anew for each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/analytics/Analytics.h"
#include "core/analytics/AnalyticsFixture.h"
#include "core/analytics/EventAnalyticsBackend.h"
#include "core/analytics/ServiceAnalyticsBackend.h"
#include "platform/app/Device.h"
#include "platform/object/GameObject.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::AnalyticsFixture;
using P = Analytics::Platforms;

namespace {

class AnalyticsHubTest : public AnalyticsFixture {
protected:
    // The device type and name are global, and a test here overrides them. They are put back even
    // when an assertion ends that test early.
    ~AnalyticsHubTest() override { SystemInfo::ResetToMachine(); }

    // Names in the order the SDK received them, so comparing the whole list catches duplicates and
    // wrong order as well as missing events.
    std::vector<std::string> EventAnalyticsNames() const {
        std::vector<std::string> names;
        for (const auto& e : eventAnalytics_->Events) names.push_back(e.Name);
        return names;
    }
    std::vector<std::string> ServiceNames() const {
        std::vector<std::string> names;
        for (const auto& e : service_->Custom) names.push_back(e.Name);
        return names;
    }
    // Starts the event-analytics backend and lets the SDK answer from a worker thread.
    EventAnalyticsBackend* RegisterEventAnalytics(DependencyStatus status = DependencyStatus::Available) {
        auto* backend = Add<EventAnalyticsBackend>("EventAnalytics");
        // The dependency check is requested in Start, so without this frame there would be no
        // callback to answer.
        StepFrames(1);  // Start
        eventAnalytics_->AnswerOnWorkerThread(status);
        // The worker's answer is merely queued for the main thread. Draining here means the
        // backend has acted on it by the time this method returns.
        MainThreadDispatcher::Main().Drain();
        return backend;
    }
};

using Names = std::vector<std::string>;

// Each header has its own running count, and the listener receives the counts including the
// current event. Clear starts them again, which is why the last Base_Load reports 1 after the
// earlier one reported 3.
TEST_F(AnalyticsHubTest, InternalEventsCountPerHeaderUntilCleared) {
    std::vector<std::pair<std::string, Analytics::Counts>> seen;
    auto listener = Analytics::EventRegistered().Subscribe(
        [&](const AnalyticEvent& e, Analytics::Counts counts) { seen.emplace_back(e.Header, counts); });

    Analytics::RegisterEvent(AnalyticEvent{"Base_Load"});
    Analytics::RegisterEvent(AnalyticEvent{"Battle_Start"});
    Analytics::RegisterEvent(AnalyticEvent{"Base_Load"});
    Analytics::RegisterEvent(AnalyticEvent{"Base_Load"});
    Analytics::Clear();
    Analytics::RegisterEvent(AnalyticEvent{"Base_Load"});

    using Seen = std::vector<std::pair<std::string, Analytics::Counts>>;
    EXPECT_EQ(seen, (Seen{{"Base_Load", {1, 1}},
                          {"Battle_Start", {1, 1}},
                          {"Base_Load", {2, 2}},
                          {"Base_Load", {3, 3}},
                          {"Base_Load", {1, 1}}}));
    // Battle_Start is gone too: Clear drops the entries themselves, and just the one Base_Load
    // came after it.
    EXPECT_EQ(Analytics::Events().size(), 1u);
    EXPECT_TRUE(SentNames.empty()) << "the internal bus never goes outside";
    EXPECT_TRUE(attribution_->Sent.empty());
    listener->Dispose();
    Analytics::RegisterEvent(AnalyticEvent{"Base_Load"});  // without listeners
    // Counting does not depend on a listener. This is the second Base_Load since Clear, hence 2.
    EXPECT_EQ(Analytics::Events().at(AnalyticEvent{"Base_Load"}), (Analytics::Counts{2, 2}));
}

// Spaces in an event name become dashes before it is logged or sent. Parameters keep the order in
// which they were added, in the log line as well as in the texts given to the attribution SDK.
TEST_F(AnalyticsHubTest, OutsideEventLogLineAndAttributionTexts) {
    Analytics::Parameters parameters;
    parameters["level"] = 3;
    parameters["hero"] = "Mage";
    parameters["ratio"] = 0.5f;
    parameters["won"] = true;
    // Too large for 32 bits, so a narrowing on the way to text would show in the digits.
    parameters["big"] = std::int64_t{12345678901};
    // Quarters and halves have exact binary forms, so the expected text does not depend on how
    // rounding is done.
    parameters["exact"] = 0.25;
    Analytics::RegisterThirdPartyEvent("Level Up now", parameters, P::All);
    Analytics::RegisterThirdPartyEvent("Raid_Start", std::nullopt, P::EventAnalytics | P::ServiceAnalytics);
    Analytics::RegisterThirdPartyEvent("Empty", Analytics::Parameters{}, P::Attribution);

    EXPECT_TRUE(Logs().Contains(
        LogLevel::Information,
        "Sending event[All]:Level-Up-now, params:[level, 3] [hero, Mage] [ratio, 0.5] [won, True] [big, 12345678901] "
        "[exact, 0.25]"));
    EXPECT_TRUE(Logs().Contains("Sending event[EventAnalytics, ServiceAnalytics]:Raid_Start"));
    // An event without parameters ends after its name, with no comma and no empty list. An empty
    // parameter set is written the same way, as the check on Empty shows.
    EXPECT_FALSE(Logs().Contains("Sending event[EventAnalytics, ServiceAnalytics]:Raid_Start,"));
    EXPECT_TRUE(Logs().Contains("Sending event[Attribution]:Empty"));
    EXPECT_FALSE(Logs().Contains("Empty, params:"));

    ASSERT_EQ(attribution_->Sent.size(), 2u) << "Raid_Start has no Attribution flag";
    EXPECT_EQ(attribution_->Sent[0].Name, "Level-Up-now");
    EXPECT_EQ(attribution_->Sent[0].Values, (SdkTextMap{{"level", "3"},
                                                        {"hero", "Mage"},
                                                        {"ratio", "0.5"},
                                                        {"won", "True"},
                                                        {"big", "12345678901"},
                                                        {"exact", "0.25"}}));
    EXPECT_EQ(attribution_->Sent[1].Name, "Empty");
    EXPECT_TRUE(attribution_->Sent[1].Values.empty());
    EXPECT_EQ(SentNames, (Names{"Level-Up-now", "Raid_Start", "Empty"}));
    // Neither backend has registered yet, so all three are kept, including Empty, which is flagged
    // for Attribution alone.
    EXPECT_EQ(Analytics::LoggedEvents().size(), 3u);
}

// A named combination wins over its parts: 7 is 1 + 2 + 4 and reads All, and 15 is that plus 8, so
// All, Publisher. One unknown bit turns the whole value into a number: 17 is 16 + 1 and gives
// "17", without naming Attribution. Zero has no name and stays a digit.
TEST(AnalyticsPlatformsTest, FlagTextNamesMembersLikeAFlagSet) {
    const std::pair<int, const char*> cases[] = {
        {1, "Attribution"}, {2, "EventAnalytics"}, {3, "Attribution, EventAnalytics"}, {4, "ServiceAnalytics"},
        {6, "EventAnalytics, ServiceAnalytics"}, {7, "All"}, {8, "Publisher"}, {15, "All, Publisher"},
        {9, "Attribution, Publisher"}, {0, "0"}, {16, "16"}, {17, "17"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Analytics::ToString(static_cast<P>(value)), text) << value;
    }
}

// The SDK answers on its own thread, while the backend's work belongs on the main one. The test
// looks at the state between the answer and the drain, where a direct call from the callback would
// already have left traces.
TEST_F(AnalyticsHubTest, EventAnalyticsBackendTouchesNothingUntilTheAnswerReachesTheMainThread) {
    SystemInfo::SetDeviceType(DeviceType::Handheld);
    SystemInfo::SetDeviceName("Pixel");
    // Sent before a backend exists, so it can reach the SDK by way of the buffer alone.
    Analytics::RegisterThirdPartyEvent("Early", std::nullopt, P::All);

    Add<EventAnalyticsBackend>("EventAnalytics");
    StepFrames(1);
    ASSERT_TRUE(eventAnalytics_->HasPendingCheck());

    const std::thread::id worker = eventAnalytics_->AnswerOnWorkerThread(DependencyStatus::Available);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(eventAnalytics_->Calls.empty()) << "nothing runs on the SDK's thread";
    // Attribution counts as registered from the start, without a backend component; the other two
    // flags have to be earned.
    EXPECT_EQ(Analytics::Registered(), P::Attribution);
    // The one waiting task is the answer being handed over.
    EXPECT_EQ(MainThreadDispatcher::Main().Pending(), 1u);

    MainThreadDispatcher::Main().Drain();
    // The order is part of the check: the app is chosen before collection is switched on, and the
    // user id is set before the login event. The id joins device type and device name with an
    // underscore.
    EXPECT_EQ(eventAnalytics_->Calls, (Names{"UseDefaultApp", "Collection:on", "UserId:Handheld_Pixel", "Login"}));
    EXPECT_EQ(EventAnalyticsNames(), (Names{"Early"})) << "the buffer is replayed on registration";
    EXPECT_EQ(Analytics::Registered(), P::Attribution | P::EventAnalytics);
    EXPECT_TRUE(Logs().Contains(LogLevel::Information, "Event analytics backend ready"));
}

// A failed dependency check must leave the SDK untouched and the flag unset, and events sent
// afterwards must not be forwarded either.
TEST_F(AnalyticsHubTest, UnavailableDependenciesLogAnErrorAndRegisterNothing) {
    RegisterEventAnalytics(DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "UnavailableMissing"));
    EXPECT_TRUE(eventAnalytics_->Calls.empty());
    EXPECT_EQ(Analytics::Registered(), P::Attribution);
    Analytics::RegisterThirdPartyEvent("After", std::nullopt, P::All);
    EXPECT_TRUE(eventAnalytics_->Events.empty());
}

TEST_F(AnalyticsHubTest, BackendDestroyedBeforeTheAnswerIgnoresIt) {
    auto* backend = Add<EventAnalyticsBackend>("EventAnalytics");
    StepFrames(1);
    Object::Destroy(backend->GetGameObject());
    // Destruction takes effect as the frame is stepped, so the component is gone before the SDK
    // answers.
    StepFrames(1);
    eventAnalytics_->AnswerOnWorkerThread(DependencyStatus::Available);
    // The answer is still queued and run, as the count of 1 shows. The task has to notice that its
    // backend no longer exists and do nothing.
    EXPECT_EQ(MainThreadDispatcher::Main().Drain(), 1u);
    EXPECT_TRUE(eventAnalytics_->Calls.empty());
    EXPECT_EQ(Analytics::Registered(), P::Attribution);
}

// Integers of both widths arrive as 64-bit values, and float and double both as double; a bool
// becomes the text False. The names are deliberately out of alphabetical order, so a sorted
// container in between would be noticed.
TEST_F(AnalyticsHubTest, EventAnalyticsParametersAreTypedInOrder) {
    RegisterEventAnalytics();
    Analytics::Parameters parameters;
    parameters["z_int"] = 7;
    parameters["a_long"] = std::int64_t{-9};
    parameters["m_float"] = 1.5f;
    parameters["b_double"] = 2.25;
    parameters["flag"] = false;
    parameters["text"] = "x y";
    Analytics::RegisterThirdPartyEvent("Typed", parameters, P::EventAnalytics);
    Analytics::RegisterThirdPartyEvent("Plain", std::nullopt, P::EventAnalytics);
    // Lacks the EventAnalytics flag, so two events are expected below and not three.
    Analytics::RegisterThirdPartyEvent("NotMine", parameters, P::Attribution | P::ServiceAnalytics);

    ASSERT_EQ(eventAnalytics_->Events.size(), 2u);
    const auto& typed = eventAnalytics_->Events[0];
    ASSERT_TRUE(typed.Parameters.has_value());
    using V = decltype(EventParameter::Value);
    std::vector<std::pair<std::string, V>> got;
    for (const auto& p : *typed.Parameters) got.emplace_back(p.Name, p.Value);
    // Spelling out each type inside V compares the kind of value as well as its content: 7 must be
    // held as a 64-bit integer, not as a double. 1.5f widens to exactly 1.5, so no tolerance is
    // needed.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, V>>{{"z_int", V(std::int64_t{7})},
                                                           {"a_long", V(std::int64_t{-9})},
                                                           {"m_float", V(1.5)},
                                                           {"b_double", V(2.25)},
                                                           {"flag", V(std::string("False"))},
                                                           {"text", V(std::string("x y"))}}));
    EXPECT_EQ(eventAnalytics_->Events[1].Name, "Plain");
    EXPECT_FALSE(eventAnalytics_->Events[1].Parameters.has_value());
}

// The arrival of a token is logged but its text must stay out of the log. The check on a fragment
// also catches a shortened or partly masked token. The sender of a message, by contrast, is
// written out.
TEST_F(AnalyticsHubTest, PushTokenIsNeverLoggedAndMessagesNameTheirSender) {
    RegisterEventAnalytics();
    eventAnalytics_->DeliverToken("tok-SECRET-4711");
    eventAnalytics_->DeliverMessage(PushMessage{"sender-42", "m1", {}});
    EXPECT_TRUE(Logs().Contains("Received a push registration token"));
    EXPECT_FALSE(Logs().Contains("tok-SECRET-4711"));
    EXPECT_FALSE(Logs().Contains("SECRET"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Information, "Received a new message from: sender-42"));
}

TEST_F(AnalyticsHubTest, ServiceBackendRegistersAtTheNextPhysicsStepAfterConsent) {
    // Set before the component is added, because the fake answers while the component is still
    // starting. The log line joins the identifiers with a comma and no space, in the given order.
    service_->Consent.ConsentIdentifiers = {"pipl", "gdpr"};
    auto* backend = Add<ServiceAnalyticsBackend>("Service");
    backend->Initialize();  // a second request does nothing
    // Adding the component has already made the first request, so counts of 1 show that the
    // explicit call was ignored.
    EXPECT_EQ(service_->Initializations, 1);
    EXPECT_EQ(service_->ConsentChecks, 1);
    EXPECT_TRUE(Logs().Contains(LogLevel::Information, "Analytics service initialized. Consents: pipl,gdpr"));
    EXPECT_FALSE(backend->IsRegistered()) << "registration waits for a physics step";

    // Enough frames for a physics step to fall among them; a single frame need not contain one.
    StepFrames(3);
    EXPECT_TRUE(backend->IsRegistered());
    EXPECT_EQ(Analytics::Registered(), P::Attribution | P::ServiceAnalytics);
}

// The service itself starts here, and the consent check is what fails. The error ends the sequence
// before the wait for a physics step, so further frames change nothing.
TEST_F(AnalyticsHubTest, ServiceConsentErrorEndsInitialisationWithoutRegistration) {
    service_->Consent.Error = SdkError{SdkErrorKind::Consent, "consent refused"};
    auto* backend = Add<ServiceAnalyticsBackend>("Service");
    // More frames than the successful case needs, so a late registration would still be seen.
    StepFrames(5);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "consent refused"));
    EXPECT_FALSE(backend->IsRegistered());
    EXPECT_EQ(Analytics::Registered(), P::Attribution);
}

// Fails one stage earlier than a refused consent: the consent check is not even requested, and the
// error is logged at Exception level instead of Error.
TEST_F(AnalyticsHubTest, ServiceInitialisationFailureIsReportedAsUnhandled) {
    service_->InitError = SdkError{SdkErrorKind::Other, "no network"};
    auto* backend = Add<ServiceAnalyticsBackend>("Service");
    StepFrames(5);
    EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "no network"));
    EXPECT_EQ(service_->ConsentChecks, 0);
    EXPECT_FALSE(backend->IsRegistered());
}

// The replay rules, end to end with both backends.
TEST_F(AnalyticsHubTest, BufferedEventsReachEachBackendOnceAndStopBufferingWhenBothRegistered) {
    Analytics::RegisterThirdPartyEvent("Before", std::nullopt, P::All);
    // Gets buffered like the first event although the backend that registers next has no use for
    // it; it must survive until the service arrives.
    Analytics::RegisterThirdPartyEvent("ServiceOnly", std::nullopt, P::ServiceAnalytics);

    RegisterEventAnalytics();
    EXPECT_EQ(EventAnalyticsNames(), (Names{"Before"})) << "ServiceOnly is replayed but not forwarded";

    Analytics::RegisterThirdPartyEvent("Between", std::nullopt, P::All);
    EXPECT_EQ(EventAnalyticsNames(), (Names{"Before", "Between"})) << "live to the registered backend";
    // Being delivered does not remove an event from the buffer. All three are kept because the
    // service backend is still to come.
    EXPECT_EQ(Analytics::LoggedEvents().size(), 3u);

    auto* service = Add<ServiceAnalyticsBackend>("Service");
    StepFrames(3);
    ASSERT_TRUE(service->IsRegistered());
    // The replay keeps the original order and includes Between, which the other backend had
    // already received live.
    EXPECT_EQ(ServiceNames(), (Names{"Before", "ServiceOnly", "Between"}));
    EXPECT_EQ(Analytics::Registered(), P::All);
    // With both backends served the buffer has no further reader and is emptied.
    EXPECT_TRUE(Analytics::LoggedEvents().empty());

    Analytics::RegisterThirdPartyEvent("After", std::nullopt, P::All);
    EXPECT_TRUE(Analytics::LoggedEvents().empty()) << "no buffering once both registered";
    // Before and Between appear once each, so the replay meant for the service did not reach this
    // backend a second time.
    EXPECT_EQ(EventAnalyticsNames(), (Names{"Before", "Between", "After"}));
    EXPECT_EQ(ServiceNames(), (Names{"Before", "ServiceOnly", "Between", "After"}));
}

TEST_F(AnalyticsHubTest, AThrowingBackendDoesNotKeepTheEventFromTheOthers) {
    // Subscribed after the fixture's own listener and before the backend is added, so there is a
    // listener on either side of the one that throws.
    auto failing = Analytics::ThirdPartyEventRegistered().Subscribe(
        [](const Analytics::EventData&) { throw std::runtime_error("sdk down"); });
    RegisterEventAnalytics();
    Analytics::RegisterThirdPartyEvent("Raid_Start", std::nullopt, P::All);
    EXPECT_EQ(EventAnalyticsNames(), (Names{"Raid_Start"}));
    EXPECT_EQ(SentNames, (Names{"Raid_Start"}));
    EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "An analytics backend failed on \"Raid_Start\": sdk down"));
    // An exception in one listener does not affect buffering either: the event waits for the
    // service as usual.
    EXPECT_EQ(Analytics::LoggedEvents().size(), 1u) << "still buffered for the backend still to come";
    failing->Dispose();
}

// Both backends are brought to registration first, so that the silence afterwards comes from
// disabling them and not from a start that was never completed.
TEST_F(AnalyticsHubTest, DisabledBackendsStopForwarding) {
    auto* eventBackend = RegisterEventAnalytics();
    auto* service = Add<ServiceAnalyticsBackend>("Service");
    StepFrames(3);
    eventBackend->SetEnabled(false);
    service->SetEnabled(false);
    Analytics::RegisterThirdPartyEvent("Ignored", std::nullopt, P::All);
    EXPECT_TRUE(eventAnalytics_->Events.empty());
    EXPECT_TRUE(service_->Custom.empty());
}

TEST_F(AnalyticsHubTest, AttributionDataBecomesAnEventAndAnAcquisitionReport) {
    // The component wakes as it is added, before attributionObject is set, so it has not
    // subscribed. Each call below is then handled exactly once.
    auto* backend = platform::GameObject::Create("Service")->AddComponent<ServiceAnalyticsBackend>();
    // Called directly here; the subscription itself is the next test's.
    backend->attributionObject = attribution_;
    backend->OnAttributionDataReceived({});
    EXPECT_TRUE(SentNames.empty()) << "no data: nothing";

    // Values change type on the way into the report: the integer id 77 becomes the text "77", and
    // the cost text "0.75" becomes a float, which holds that value exactly. Fields without a
    // matching key, such as CreativeId, stay absent.
    backend->OnAttributionDataReceived({{"campaign", std::string("spring")},
                                        {"campaign_id", std::int64_t{77}},
                                        {"media_source", std::string("net")},
                                        {ServiceAnalyticsBackend::AD_TYPE_KEY, std::string("video")},
                                        {ServiceAnalyticsBackend::COST_VALUE_KEY, std::string("0.75")},
                                        {ServiceAnalyticsBackend::COST_CURRENCY_KEY, std::string("EUR")}});
    EXPECT_EQ(SentNames, (Names{"AttributionData"}));
    EXPECT_TRUE(attribution_->Sent.empty()) << "AttributionData goes to the service only";
    ASSERT_EQ(service_->Reports.size(), 1u);
    const AcquisitionSourceReport& report = service_->Reports[0];
    EXPECT_EQ(report.CampaignId, "77");
    EXPECT_EQ(report.CampaignName, "spring");
    EXPECT_EQ(report.CampaignType, "video");
    EXPECT_EQ(report.Cost, 0.75f);
    EXPECT_EQ(report.CostCurrency, "EUR");
    EXPECT_EQ(report.Network, "net");
    // Taken from the attribution object's own provider name and not from the delivered data.
    EXPECT_EQ(report.Provider, "FakeAttribution");
    EXPECT_FALSE(report.CreativeId.has_value());

    backend->OnAttributionDataReceived({{"campaign", std::string("c")}, {ServiceAnalyticsBackend::COST_VALUE_KEY,
                                                                        std::string("cheap")}});
    ASSERT_EQ(service_->Reports.size(), 2u);
    // Absent rather than zero, so an unreadable cost cannot be taken for a free campaign. The
    // report itself is still sent.
    EXPECT_FALSE(service_->Reports[1].Cost.has_value()) << "a cost that does not parse is absent";
    EXPECT_FALSE(service_->Reports[1].CampaignId.has_value());

    backend->OnAttributionDataReceived({{"media_source", std::string("organic")}});
    EXPECT_EQ(service_->Reports.size(), 2u) << "no campaign: no report";
    // Three deliveries held data and each raised an event, but just the two with a campaign led to
    // a report.
    EXPECT_EQ(SentNames.size(), 3u);
}

// The subscription is made when the component wakes, so the source must be set beforehand. A
// template allows that, and the instance made from it carries the same attribution object.
TEST_F(AnalyticsHubTest, ServiceBackendSubscribesToTheAttributionObjectsConversionData) {
    auto go = GameObject::CreateTemplate("Service");
    go->AddComponent<ServiceAnalyticsBackend>()->attributionObject = attribution_;
    Instantiate(*go);
    // Exactly one listener: the instance subscribed and the template did not.
    ASSERT_EQ(attribution_->ListenerCount(), 1u);
    attribution_->Deliver({{"campaign", std::string("x")}});
    EXPECT_EQ(SentNames, (Names{"AttributionData"}));
    EXPECT_EQ(service_->Reports.size(), 1u);
}

TEST_F(AnalyticsHubTest, ServiceBackendCanListenToTheApplicationsAttributionSdk) {
    auto go = GameObject::CreateTemplate("Service");
    // Instead of being handed an object, the component picks up the SDK that the fixture installed
    // for the whole application.
    go->AddComponent<ServiceAnalyticsBackend>()->UseApplicationAttribution = true;
    auto* backend = Instantiate(*go)->GetComponent<ServiceAnalyticsBackend>();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->attributionObject, attribution_);
    ASSERT_EQ(attribution_->ListenerCount(), 1u);
    attribution_->Deliver({{"campaign", std::string("x")}});
    EXPECT_EQ(SentNames, (Names{"AttributionData"}));

    auto plain = GameObject::CreateTemplate("Plain");
    plain->AddComponent<ServiceAnalyticsBackend>();
    EXPECT_EQ(Instantiate(*plain)->GetComponent<ServiceAnalyticsBackend>()->attributionObject, nullptr)
        << "without the flag, no attribution object";
    // Still the listener of the first instance; the plain one added none.
    EXPECT_EQ(attribution_->ListenerCount(), 1u);
}

}  // namespace
