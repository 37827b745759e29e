/*
 * Registers lambdas that write into locals, invokes the event and compares what was recorded.
 * AuthoredEvent keeps authored listeners apart from run-time ones, so removal reaches only the
 * latter, and it logs whatever a listener throws. Event has a single kind of listener and lets
 * exceptions travel to the caller. Both are also changed from inside a running Invoke, where the
 * listeners present at its start still decide who is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/reactive/AuthoredEvent.h"
#include "platform/reactive/Event.h"
#include "platform/log/Log.h"
#include "platform/reactive/Reactive.h"

using namespace quillon::platform;

// Registration alternates between the two kinds, so the expected order can only come from authored
// listeners running ahead of run-time ones. Within each kind, registration order holds.
TEST(AuthoredEventTest, AuthoredListenersRunFirstAndSurviveRemoveAll) {
    AuthoredEvent<int> onHit;
    std::vector<std::string> calls;
    onHit.AddListener([&](int v) { calls.push_back("code" + std::to_string(v)); });
    onHit.AddAuthoredListener([&](int v) { calls.push_back("scene" + std::to_string(v)); }, "Door.Open");
    onHit.AddListener([&](int v) { calls.push_back("code2-" + std::to_string(v)); });
    onHit.AddAuthoredListener([&](int v) { calls.push_back("scene2-" + std::to_string(v)); });
    EXPECT_EQ(onHit.GetPersistentEventCount(), 2);
    EXPECT_EQ(onHit.GetPersistentTarget(0), "Door.Open");
    // Index 5 is past the two authored entries, 0 and 1; the lookup has to tolerate that instead
    // of throwing.
    EXPECT_EQ(onHit.GetPersistentTarget(5), "");

    onHit.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene1", "scene2-1", "code1", "code2-1"}));

    calls.clear();
    onHit.RemoveAllListeners();
    onHit.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene2", "scene2-2"}));
    EXPECT_EQ(onHit.GetPersistentEventCount(), 2);
    // The total includes authored listeners, so the two left after the removal are exactly those.
    EXPECT_EQ(onHit.ListenerCount(), 2u);
}

TEST(AuthoredEventTest, RemoveListenerByIdTouchesOnlyRunTimeListeners) {
    AuthoredEvent<> onClick;
    int code = 0, scene = 0;
    const ListenerId authored = onClick.AddAuthoredListener([&] { ++scene; });
    const ListenerId id = onClick.AddListener([&] { ++code; });
    // An authored listener gets an id as well, but removal by id refuses it and returns false. The
    // scene count of 1 below shows that it still ran.
    EXPECT_FALSE(onClick.RemoveListener(authored));
    EXPECT_TRUE(onClick.RemoveListener(id));
    EXPECT_FALSE(onClick.RemoveListener(id));
    EXPECT_FALSE(onClick.RemoveListener(0));
    onClick.Invoke();
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(code, 0);
}

TEST(AuthoredEventTest, ListenersChangingTheListDuringInvokeRunOverTheSnapshot) {
    AuthoredEvent<> onClick;
    std::vector<std::string> calls;
    ListenerId self = 0, other = 0;
    // Both ids are captured by reference because they are known only after AddListener returns;
    // the lambda reads them later, during Invoke.
    self = onClick.AddListener([&] {
        calls.push_back("self");
        onClick.RemoveListener(self);
        onClick.RemoveListener(other);
        onClick.AddListener([&] { calls.push_back("added"); });
    });
    other = onClick.AddListener([&] { calls.push_back("other"); });
    onClick.Invoke();
    // "other" still runs although it was removed a moment earlier, and "added" has to wait for the
    // next Invoke.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
    calls.clear();
    onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(AuthoredEventTest, ListenerMayDestroyTheEventsOwner) {
    struct Dialog {
        AuthoredEvent<int> OnClose;
    };
    auto dialog = std::make_unique<Dialog>();
    std::vector<int> calls;
    dialog->OnClose.AddListener([&](int v) {
        calls.push_back(v);
        // This destroys the event while its own Invoke is on the stack. The second listener must
        // still run and record 1 + 1 = 2, so Invoke cannot rely on the event's members once a
        // listener has been called.
        dialog.reset();
    });
    dialog->OnClose.AddListener([&](int v) { calls.push_back(v + 1); });
    dialog->OnClose.Invoke(1);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(AuthoredEventTest, ThrowingListenerIsLoggedAndTheRestStillRun) {
    LogCapture capture;
    AuthoredEvent<int, std::string> onEvent;
    std::vector<std::string> calls;
    onEvent.AddAuthoredListener([](int, const std::string&) { throw std::runtime_error("scene broke"); }, "Chest.Open");
    // Throwing an int covers exceptions that do not derive from std::exception; it is logged too,
    // which makes the count 2.
    onEvent.AddListener([](int, const std::string&) { throw 42; });
    onEvent.AddListener([&](int v, const std::string& s) { calls.push_back(s + std::to_string(v)); });
    onEvent.Invoke(3, "gold");
    EXPECT_EQ(calls, (std::vector<std::string>{"gold3"}));
    EXPECT_EQ(capture.Count(LogLevel::Exception), 2u);
    // The label given at registration appears in the log, so a failure can be traced to its
    // authored listener.
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "Chest.Open"));
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "scene broke"));
}

TEST(AuthoredEventTest, SubscribeHandleAndStreamAreRunTimeListeners) {
    AuthoredEvent<int, int> onPage;
    std::vector<int> viaHandle;
    std::vector<std::tuple<int, int>> viaStream;
    CompositeDisposable lifetime;
    // AddTo ties the subscription to lifetime, so a single Dispose ends both subscriptions and the
    // page 3 below reaches nobody.
    AddTo(onPage.Subscribe([&](int, int page) { viaHandle.push_back(page); }), lifetime);
    // A stream carries one value, so the two event arguments arrive packed in a tuple.
    AddTo(onPage.AsObservable().Subscribe([&](const std::tuple<int, int>& v) { viaStream.push_back(v); }), lifetime);
    onPage.Invoke(0, 2);
    lifetime.Dispose();
    onPage.Invoke(0, 3);
    EXPECT_EQ(viaHandle, (std::vector<int>{2}));
    EXPECT_EQ(viaStream.size(), 1u);
    EXPECT_EQ(onPage.ListenerCount(), 0u);

    AuthoredEvent<> onClick;
    int clicks = 0;
    auto sub = onClick.AsObservable().Subscribe([&] { ++clicks; });
    onClick.Invoke();
    // Stream subscriptions are dropped here along with plain run-time listeners, so clicks stays
    // at 1.
    onClick.RemoveAllListeners();
    onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST(AuthoredEventTest, HandleOutlivingTheEventIsHarmless) {
    DisposablePtr handle;
    {
        AuthoredEvent<> onClick;
        handle = onClick.Subscribe([] {});
    }
    // The event is already destroyed at this point, so the handle must not reach into it;
    // returning normally is the whole check.
    handle->Dispose();
    SUCCEED();
}

TEST(EventTest, AddRemoveClearAndPropagation) {
    Event<int> onUpgrade;
    EXPECT_FALSE(onUpgrade.HasListeners());
    int sum = 0;
    const ListenerId a = onUpgrade.Add([&](int v) { sum += v; });
    onUpgrade.Add([&](int v) { sum += 10 * v; });
    EXPECT_TRUE(onUpgrade.HasListeners());
    onUpgrade.Invoke(1);
    // Both listeners ran: 1 + 10 * 1 = 11. With the first one removed, the next Invoke adds only
    // 10 and gives 21.
    EXPECT_EQ(sum, 11);
    EXPECT_TRUE(onUpgrade.Remove(a));
    EXPECT_FALSE(onUpgrade.Remove(a));
    onUpgrade.Invoke(1);
    EXPECT_EQ(sum, 21);
    onUpgrade.Clear();
    EXPECT_FALSE(onUpgrade.HasListeners());
    onUpgrade.Invoke(1);
    EXPECT_EQ(sum, 21);

    // A plain event does not swallow exceptions: the caller's guard sees them.
    Event<> onBaseLoaded;
    onBaseLoaded.Add([] { throw std::runtime_error("listener failed"); });
    EXPECT_THROW(onBaseLoaded.Invoke(), std::runtime_error);
}

TEST(EventTest, ListenerRemovingItselfDuringInvoke) {
    Event<> onLoaded;
    int calls = 0;
    ListenerId once = 0;
    once = onLoaded.Add([&] {
        ++calls;
        onLoaded.Remove(once);
    });
    onLoaded.Invoke();
    onLoaded.Invoke();
    EXPECT_EQ(calls, 1);
}
