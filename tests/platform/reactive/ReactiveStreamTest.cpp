/*
 * Exercises push streams: subjects, subjects with a current value, change-filtered properties,
 * read-only views, progress reporters and subscriptions bound to a container. The tests attach a
 * Recorder or a lambda that captures locals, push values by hand and check right after the push
 * what arrived, so delivery has to be synchronous. Several tests drop the returned handle and
 * still expect values, so losing a handle must not end its subscription. The rules pinned here
 * cover order, the end of a stream, and observers that subscribe, dispose, publish, destroy or
 * throw in the middle of a notification.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/reactive/Reactive.h"

using namespace quillon::platform;

namespace {

// Records everything a stream sends.
template <class T>
struct Recorder {
    std::vector<T> values;
    int completed = 0;
    int errors = 0;
    // Holds the text of the latest error only; errors counts how many came.
    std::string lastError;

    // A template because subjects, properties, observables and progress notifiers are separate
    // types that share the three-callback Subscribe.
    template <class S>
    DisposablePtr Attach(const S& stream) {
        // The callbacks capture this, so a Recorder must stay where it is for as long as the
        // stream can call it.
        return stream.Subscribe([this](const T& v) { values.push_back(v); },
                                [this](std::exception_ptr e) {
                                    // Counted before the rethrow, so the count does not depend on
                                    // the exception's type.
                                    ++errors;
                                    try {
                                        // An exception_ptr gives no access to its content;
                                        // rethrowing is the way to reach what(). The catch matches
                                        // std::exception, so tests should send errors derived from
                                        // it.
                                        std::rethrow_exception(e);
                                    } catch (const std::exception& ex) {
                                        lastError = ex.what();
                                    }
                                },
                                [this] { ++completed; });
    }
};

}  // namespace

TEST(SubjectTest, DeliversToCurrentSubscribersUntilDisposed) {
    Subject<int> subject;
    Recorder<int> a, b;
    auto subA = a.Attach(subject);
    // Sent before b attaches, so only a gets it: a ends with {1, 2} and b with {2, 3}.
    subject.OnNext(1);
    auto subB = b.Attach(subject);
    subject.OnNext(2);
    subA->Dispose();
    // Disposing the same handle twice must do nothing more; b still has to receive the 3.
    subA->Dispose();
    subject.OnNext(3);
    EXPECT_EQ(a.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(b.values, (std::vector<int>{2, 3}));
    EXPECT_TRUE(subject.HasObservers());
    subB->Dispose();
    EXPECT_FALSE(subject.HasObservers());
}

TEST(SubjectTest, CompletionEndsTheStreamAndLateSubscribersGetTheEnd) {
    Subject<int> subject;
    Recorder<int> early, late;
    early.Attach(subject);
    subject.OnCompleted();
    // The stream has ended: this value and the second completion are both dropped, so
    // early.completed stays at 1.
    subject.OnNext(1);
    subject.OnCompleted();
    // A subject that has ended completes a new subscriber at once and does not keep it, hence no
    // observers at the end.
    late.Attach(subject);
    EXPECT_TRUE(early.values.empty());
    EXPECT_EQ(early.completed, 1);
    EXPECT_EQ(late.completed, 1);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(SubjectTest, ErrorReachesHandlerOrIsLoggedAtExceptionLevel) {
    LogCapture capture;
    Subject<int> subject;
    Recorder<int> handled;
    handled.Attach(subject);
    int unhandledValues = 0;
    // Subscribed without an error handler, so the error goes to the log instead. The exact count
    // of one below also shows that the handled subscriber adds no log entry.
    subject.Subscribe([&](int) { ++unhandledValues; });
    subject.OnError(std::make_exception_ptr(std::runtime_error("boom")));
    // An error ends the stream just as completion does, so this 5 reaches no one.
    subject.OnNext(5);
    EXPECT_EQ(handled.errors, 1);
    EXPECT_EQ(handled.lastError, "boom");
    EXPECT_EQ(unhandledValues, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "boom"));
    EXPECT_EQ(capture.Count(LogLevel::Exception), 1u);
}

TEST(SubjectTest, DisposedOrDestroyedSubjectNotifiesNothingAndHandlesStaySafe) {
    Recorder<int> r;
    // Declared outside the block so that the handle outlives the subject it came from.
    DisposablePtr sub;
    {
        Subject<int> subject;
        sub = r.Attach(subject);
        // Disposing a subject is silent: the observer gets no completion, unlike a
        // ReactiveProperty, whose Dispose completes its observers.
        subject.Dispose();
        subject.OnNext(1);
        subject.OnCompleted();
    }
    EXPECT_TRUE(r.values.empty());
    EXPECT_EQ(r.completed, 0);
    sub->Dispose();  // the subject is gone: nothing to do, no crash

    // The observable is kept past the life of its subject; subscribing to it then must yield
    // nothing and must not reach into the destroyed subject.
    Observable<int> kept;
    Recorder<int> later;
    {
        Subject<int> subject;
        kept = subject.AsObservable();
    }
    later.Attach(kept);
    EXPECT_TRUE(later.values.empty());
}

// Subscribers that come and go inside a notification: the snapshot rules.
TEST(SubjectTest, UnsubscribeAndSubscribeDuringNotification) {
    Subject<int> subject;
    std::vector<std::string> calls;
    // Declared ahead of the first observer, which captures both handles by reference. second is
    // filled in before the first OnNext, so the handle is set when the observer disposes it.
    DisposablePtr second;
    DisposablePtr added;
    auto first = subject.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        if (v == 1) {
            second->Dispose();  // a later observer disposed now is not called for this value
            // An observer added during a notification joins from the next one, so there is no
            // "added1".
            added = subject.Subscribe([&](int w) { calls.push_back("added" + std::to_string(w)); });
        }
    });
    second = subject.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    DisposablePtr self;
    self = subject.Subscribe([&](int v) {
        calls.push_back("self" + std::to_string(v));
        // Works because a plain Subject sends nothing on Subscribe, so self is assigned before
        // this runs. A stream that sends its current value at once would get here with an empty
        // handle.
        self->Dispose();
    });
    // Value 1 calls first, which drops second and adds a new observer, then self, which removes
    // itself. Value 2 finds first and added.
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "self1", "first2", "added2"}));
}

TEST(SubjectTest, ObserverMayDestroyTheSubjectWhileItNotifies) {
    // Held by pointer so that an observer can end the subject's life during OnNext. That call is
    // still running when its subject is destroyed, so it must finish without touching the
    // subject's members.
    auto subject = std::make_unique<Subject<int>>();
    int after = 0;
    subject->Subscribe([&](int) { subject.reset(); });
    // Registered after the destroying observer: the destroyed subject does not call it.
    subject->Subscribe([&](int) { ++after; });
    subject->OnNext(1);
    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(SubjectTest, ReentrantPublishReachesEveryoneInOrder) {
    Subject<int> subject;
    std::vector<int> seen;
    subject.Subscribe([&](int v) {
        seen.push_back(v);
        // Publishes from inside the delivery: 1 is recorded, then 2 goes out, and from there 3.
        // Recording before publishing gives the ascending order, and the bound ends the recursion.
        if (v < 3) subject.OnNext(v + 1);
    });
    subject.OnNext(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(SubjectTest, SubjectCanFollowAnotherStream) {
    Subject<int> source;
    Subject<int> relay;
    Recorder<int> r;
    r.Attach(relay);
    // r listens to relay, not to source, so the 4 and the completion arrive only if the observer
    // passes both on.
    auto link = source.Subscribe(relay.AsObserver());
    source.OnNext(4);
    source.OnCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{4}));
    EXPECT_EQ(r.completed, 1);
}

TEST(BehaviorSubjectTest, NewSubscriberGetsCurrentValueFirst) {
    BehaviorSubject<std::string> subject("a");
    Recorder<std::string> early;
    // Attaching delivers the held "a" before Attach returns, ahead of the "b" sent next.
    early.Attach(subject);
    subject.OnNext("b");
    Recorder<std::string> late;
    late.Attach(subject);
    EXPECT_EQ(early.values, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(late.values, (std::vector<std::string>{"b"}));
    EXPECT_EQ(subject.Value(), "b");
    subject.OnNext("b");  // a subject passes repeats on
    EXPECT_EQ(late.values.size(), 2u);
    subject.OnCompleted();
    // After the end a new subscriber gets the completion but no value, although Value() still
    // answers "b".
    Recorder<std::string> afterEnd;
    afterEnd.Attach(subject);
    EXPECT_TRUE(afterEnd.values.empty());
    EXPECT_EQ(afterEnd.completed, 1);
    EXPECT_EQ(subject.Value(), "b");
}

TEST(BehaviorSubjectTest, RepublishingTheHeldValueReachesEveryObserverUnchanged) {
    BehaviorSubject<std::string> subject("a");
    std::vector<std::string> first;
    std::vector<std::string> second;
    auto s1 = subject.Subscribe([&](const std::string& v) {
        first.push_back(v);
        // The first "a" comes from subscribing, the second from the OnNext below. Waiting for the
        // second keeps the nested publish until the other observer is attached.
        if (v == "a" && first.size() == 2) subject.OnNext("b");  // publishes during the notification
    });
    auto s2 = subject.Subscribe([&](const std::string& v) { second.push_back(v); });
    // Publishes the subject's own held value, which the nested "b" replaces while this call is
    // still delivering. The outer call must go on sending "a", so second counts two of them: one
    // on subscribing, one from here.
    subject.OnNext(subject.Value());
    EXPECT_EQ(first, (std::vector<std::string>{"a", "a", "b"}));
    // The second observer gets the "a" of the outer call, whatever order the inner "b" comes in.
    EXPECT_EQ(std::count(second.begin(), second.end(), "a"), 2);
    EXPECT_EQ(std::count(second.begin(), second.end(), "b"), 1);
    EXPECT_EQ(subject.Value(), "b");
}

TEST(ReactivePropertyTest, NotifiesOnChangeOnlyAndCurrentValueOnSubscribe) {
    ReactiveProperty<int> prop(5);
    Recorder<int> r;
    r.Attach(prop);
    // Trace: subscribing records 5, setting 5 is silent, 6 is sent, the repeated 6 is silent, 5 is
    // sent, and the forced 5 goes out although it is equal.
    prop.SetValue(5);
    prop.SetValue(6);
    prop.SetValue(6);
    prop.SetValue(5);
    prop.SetValueAndForceNotify(5);
    EXPECT_EQ(r.values, (std::vector<int>{5, 6, 5, 5}));
    EXPECT_EQ(prop.Value(), 5);
}

TEST(ReactivePropertyTest, NanEqualsNanSoNoEndlessNotifications) {
    ReactiveProperty<float> prop(std::nanf(""));
    int calls = 0;
    prop.Subscribe([&](float) { ++calls; });
    // NaN is unequal to itself under ==, so a plain comparison would see a change on every set.
    // The single call counted is the value sent on subscribing.
    prop.SetValue(std::nanf(""));
    EXPECT_EQ(calls, 1);
}

TEST(ReactivePropertyTest, DisposeCompletesButValueStaysSettable) {
    ReactiveProperty<int> prop;
    Recorder<int> r;
    r.Attach(prop);
    prop.Dispose();
    // Stored but not sent: r has already been completed and keeps only the default 0 it got on
    // attaching.
    prop.SetValue(3);
    EXPECT_EQ(r.values, (std::vector<int>{0}));
    EXPECT_EQ(r.completed, 1);
    EXPECT_EQ(prop.Value(), 3);
}

TEST(ReactivePropertyTest, SetDuringNotificationKeepsValuesConsistent) {
    ReactiveProperty<int> prop(0);
    std::vector<int> firstSeen, secondSeen;
    prop.Subscribe([&](int v) {
        firstSeen.push_back(v);
        // Runs while 1 is still being delivered, before the second observer has been reached. The
        // nested call passes 2, which fails the test, so the nesting stops there.
        if (v == 1) prop.SetValue(2);
    });
    prop.Subscribe([&](int v) { secondSeen.push_back(v); });
    prop.SetValue(1);
    EXPECT_EQ(prop.Value(), 2);
    EXPECT_EQ(firstSeen, (std::vector<int>{0, 1, 2}));
    // The nested change reached the second observer first; the stale 1 is not delivered after it.
    EXPECT_EQ(secondSeen, (std::vector<int>{0, 2}));
}

TEST(ReadOnlyReactivePropertyTest, FollowsSourceWithChangesOnly) {
    Subject<int> source;
    // Made without an initial value, so the property is empty until the source sends one.
    auto prop = source.ToReadOnlyReactiveProperty();
    EXPECT_FALSE(prop.HasValue());
    Recorder<int> r;
    r.Attach(prop);
    EXPECT_TRUE(r.values.empty());  // nothing before the source's first value
    source.OnNext(1);
    // The subject passes the repeat on; the property filters it out, so r sees {1, 2}.
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_TRUE(prop.HasValue());
    EXPECT_EQ(prop.Value(), 2);
    EXPECT_EQ(r.values, (std::vector<int>{1, 2}));
    Recorder<int> late;
    late.Attach(prop);
    EXPECT_EQ(late.values, (std::vector<int>{2}));
    source.OnCompleted();
    EXPECT_EQ(r.completed, 1);
}

TEST(ReadOnlyReactivePropertyTest, InitialValueAndReadOnlyViewOfAProperty) {
    ReactiveProperty<int> locks(0);
    // Trace: locks starts at 0, which maps to the initial false and adds nothing. 1 gives true, 2
    // maps to true again and is silent, and 0 gives false.
    ReadOnlyReactiveProperty<bool> locked = locks.Select([](int n) { return n != 0; }).ToReadOnlyReactiveProperty(false);
    std::vector<bool> seen;
    locked.Subscribe([&](bool v) { seen.push_back(v); });
    locks.SetValue(1);
    locks.SetValue(2);
    locks.SetValue(0);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));

    const IReadOnlyReactiveProperty<int>& view = locks;
    EXPECT_EQ(view.Value(), 0);
    int skipped = 0;
    // Skip(1) drops the current value that a property sends on subscribing, leaving real changes,
    // so only the 7 is counted.
    view.Skip(1).Subscribe([&](int) { ++skipped; });
    locks.SetValue(7);
    EXPECT_EQ(skipped, 1);
}

TEST(ReadOnlyReactivePropertyTest, DestroyedPropertyLetsGoOfItsSource) {
    Subject<int> source;
    {
        auto prop = source.ToReadOnlyReactiveProperty();
        // The property subscribes to its source when it is made, before anyone listens to it. Its
        // destruction must undo that, or the source would call into a dead object.
        EXPECT_TRUE(source.HasObservers());
    }
    EXPECT_FALSE(source.HasObservers());
}

TEST(ProgressNotifierTest, ReportsReachCurrentSubscribersOnly) {
    ProgressNotifier<int> stars;
    // A notifier holds no current value, so a report made before anyone subscribes is lost.
    stars.Report(1);
    Recorder<int> r;
    auto sub = r.Attach(stars);
    stars.Report(3);
    // Repeats are passed on, unlike with a ReactiveProperty.
    stars.Report(3);
    IProgress<int>& progress = stars;
    progress.Report(2);
    sub->Dispose();
    stars.Report(9);
    EXPECT_EQ(r.values, (std::vector<int>{3, 3, 2}));
}

TEST(AddToTest, CompositeAndOwnerBindSubscriptions) {
    Subject<int> subject;
    int calls = 0;
    CompositeDisposable composite;
    // AddTo also returns the handle it stores, which lets the test see that disposing the
    // composite reached this subscription.
    auto sub = AddTo(subject.Subscribe([&](int) { ++calls; }), composite);
    subject.OnNext(1);
    composite.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sub->IsDisposed());

    // Offers its container through Disposables(), so AddTo can be given the object itself.
    struct Owner {
        CompositeDisposable disposables;
        CompositeDisposable& Disposables() { return disposables; }
    };
    auto owner = std::make_unique<Owner>();
    AddTo(subject.Subscribe([&](int) { ++calls; }), *owner);
    subject.OnNext(3);
    owner->Disposables().Dispose();  // what the component does when it is destroyed
    subject.OnNext(4);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(subject.HasObservers());
}

// An observer that throws is a programming error: it reaches the caller (the engine's guard logs
// it), and the stream stays sound for the next notification.
TEST(SubjectTest, ThrowingObserverPropagatesAndLeavesTheSubjectUsable) {
    Subject<int> subject;
    std::vector<int> seen;
    DisposablePtr thrower = subject.Subscribe([&](int v) {
        // This observer comes first in order, so its throw ends the delivery of 1 before keeper is
        // called; seen therefore holds only the 2.
        if (v == 1) throw std::runtime_error("observer bug");
    });
    auto keeper = subject.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_THROW(subject.OnNext(1), std::runtime_error);
    // Removing the thrower after the failed notification must really take it out: HasObservers at
    // the end would stay true if the throw had left the list in a half-notified state.
    thrower->Dispose();
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    keeper->Dispose();
    EXPECT_FALSE(subject.HasObservers());
}
