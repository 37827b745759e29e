/*
 * Pushes values into sources and records what the stream operators let through. A table runs the
 * single-source operators through one loop, while separate tests cover combining, merging,
 * factories, errors and lifetime. A Subject passes on only what is pushed after subscription,
 * whereas ReactiveProperty and BehaviorSubject deliver their current value first, and several
 * expected results depend on that. Whether a finished or disposed chain has let go of its source
 * is checked through HasObservers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/reactive/Reactive.h"

using namespace quillon::platform;

namespace {

// Collects what the callbacks of one table case received. Completions and errors are counted
// rather than flagged, so a repeated notification fails the comparison.
struct Outcome {
    std::vector<int> values;
    int completed = 0;
    int errors = 0;
};

// One case of a single-source operator: the values pushed, whether the source then completes,
// and what comes out.
struct OperatorCase {
    std::string name;
    // Takes the source as a parameter so that each case can be run on a fresh Subject.
    std::function<Observable<int>(const Observable<int>&)> apply;
    std::vector<int> input;
    bool completeSource;
    std::vector<int> expected;
    // If this or the error count is above zero, the loop also requires the source to have no
    // observers left.
    int completed;
    int errors;
};

}  // namespace

TEST(ObservableOperatorTest, SingleSourceOperatorsTable) {
    // Take(2) completes on its second value without waiting for the source, and Take(0) completes
    // without delivering anything. First on a source that completes empty reports an error and no
    // completion. In the last row Skip drops 5, Where drops -1, and Take ends the chain after 6
    // and 7, so 8 is never seen.
    const std::vector<OperatorCase> cases = {
        {"Where", [](const Observable<int>& s) { return s.Where([](int v) { return v % 2 == 0; }); }, {1, 2, 3, 4}, true,
         {2, 4}, 1, 0},
        {"Select", [](const Observable<int>& s) { return s.Select([](int v) { return v * 10; }); }, {1, 2}, false,
         {10, 20}, 0, 0},
        {"Skip2", [](const Observable<int>& s) { return s.Skip(2); }, {1, 2, 3, 4}, false, {3, 4}, 0, 0},
        {"Skip0", [](const Observable<int>& s) { return s.Skip(0); }, {1}, false, {1}, 0, 0},
        {"Take2", [](const Observable<int>& s) { return s.Take(2); }, {1, 2, 3}, false, {1, 2}, 1, 0},
        {"Take0", [](const Observable<int>& s) { return s.Take(0); }, {1}, false, {}, 1, 0},
        {"First", [](const Observable<int>& s) { return s.First(); }, {7, 8}, false, {7}, 1, 0},
        {"FirstOfEmpty", [](const Observable<int>& s) { return s.First(); }, {}, true, {}, 0, 1},
        {"FirstWhere", [](const Observable<int>& s) { return s.First([](int v) { return v > 1; }); }, {1, 2, 3}, false,
         {2}, 1, 0},
        {"Distinct", [](const Observable<int>& s) { return s.DistinctUntilChanged(); }, {1, 1, 2, 2, 1}, false,
         {1, 2, 1}, 0, 0},
        {"ThrowingPredicateBecomesError",
         [](const Observable<int>& s) {
             return s.Where([](int v) -> bool {
                 // The exception turns into a single error that ends the chain: 1 has already come
                 // through, and the 3 pushed afterwards is not delivered.
                 if (v == 2) throw std::runtime_error("bad");
                 return true;
             });
         },
         {1, 2, 3}, false, {1}, 0, 1},
        {"ThrowingSelectorBecomesError",
         [](const Observable<int>& s) {
             return s.Select([](int v) {
                 if (v == 2) throw std::runtime_error("bad");
                 return v;
             });
         },
         {1, 2, 3}, false, {1}, 0, 1},
        {"Chain", [](const Observable<int>& s) { return s.Skip(1).Where([](int v) { return v > 0; }).Take(2); },
         {5, -1, 6, 7, 8}, false, {6, 7}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Subject<int> source;
        Outcome out;
        auto sub = c.apply(source).Subscribe([&](int v) { out.values.push_back(v); },
                                             [&](std::exception_ptr) { ++out.errors; }, [&] { ++out.completed; });
        // Pushing goes on after a chain has ended, so rows such as Take2 also prove that late
        // values are ignored.
        for (int v : c.input) source.OnNext(v);
        if (c.completeSource) source.OnCompleted();
        EXPECT_EQ(out.values, c.expected);
        EXPECT_EQ(out.completed, c.completed);
        EXPECT_EQ(out.errors, c.errors);
        // A chain that finished lets go of its source.
        if (c.completed + c.errors > 0) {
            EXPECT_FALSE(source.HasObservers());
        }
    }
}

TEST(ObservableOperatorTest, FirstOfAPropertyTakesCurrentValueAndLetsGo) {
    ReactiveProperty<int> prop(4);
    std::vector<int> seen;
    int completed = 0;
    // The property delivers its 4 while Subscribe is still running, which satisfies First, so the
    // later 5 finds nobody listening.
    auto sub = prop.First().Subscribe([&](int v) { seen.push_back(v); }, [&] { ++completed; });
    prop.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{4}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(prop.HasObservers());
}

TEST(ObservableOperatorTest, SkipFirstValueOfAFlag) {
    ReactiveProperty<bool> locked(false);
    std::vector<bool> later;
    // The one value skipped is the current false sent on subscription; the later change back to
    // false still arrives.
    locked.Skip(1).Subscribe([&](bool v) { later.push_back(v); });
    locked.SetValue(true);
    locked.SetValue(false);
    EXPECT_EQ(later, (std::vector<bool>{true, false}));
}

TEST(ObservableOperatorTest, DisposingAChainStopsItAndReleasesTheSource) {
    Subject<int> source;
    int calls = 0;
    auto sub = source.Where([](int) { return true; }).Select([](int v) { return v; }).Subscribe([&](int) { ++calls; });
    source.OnNext(1);
    // Disposing the handle of the last step must travel up through Select and Where to the source.
    sub->Dispose();
    source.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(source.HasObservers());
}

TEST(ObservableOperatorTest, CombineLatestWaitsForAllSources) {
    Subject<int> a;
    BehaviorSubject<std::string> b("x");
    Subject<bool> c;
    std::vector<std::string> seen;
    // b holds "x" from the start, so only a and c are waited for. Once c delivers true the first
    // result is "1xT"; after that each push combines the new value with the latest of the others,
    // giving "2xT" and "2yT".
    auto sub = CombineLatest(a, b, c, [](int n, const std::string& s, bool f) {
                   return std::to_string(n) + s + (f ? "T" : "F");
               }).Subscribe([&](const std::string& v) { seen.push_back(v); });
    a.OnNext(1);
    EXPECT_TRUE(seen.empty());
    c.OnNext(true);
    a.OnNext(2);
    b.OnNext("y");
    EXPECT_EQ(seen, (std::vector<std::string>{"1xT", "2xT", "2yT"}));
}

TEST(ObservableOperatorTest, CombineLatestCompletion) {
    Subject<int> a, b;
    int completed = 0;
    auto sub = a.CombineLatest(b, [](int x, int y) { return x + y; }).Subscribe([](int) {}, [&] { ++completed; });
    a.OnNext(1);
    b.OnNext(1);
    // Since a has already delivered a value, its completion alone does not end the result; b has
    // to complete as well.
    a.OnCompleted();
    EXPECT_EQ(completed, 0);  // b still has news
    b.OnCompleted();
    EXPECT_EQ(completed, 1);

    Subject<int> c, d;
    int early = 0;
    auto sub2 = CombineLatest(c, d, [](int x, int y) { return x + y; }).Subscribe([](int) {}, [&] { ++early; });
    c.OnCompleted();  // c never produced: nothing can come out any more
    EXPECT_EQ(early, 1);
    // Completing early also drops the subscription to d, although d itself never completed.
    EXPECT_FALSE(d.HasObservers());
}

TEST(ObservableOperatorTest, CombineLatestOfFourAndOfAList) {
    ReactiveProperty<int> a(1), b(2), c(3), d(4);
    int sum = 0;
    // All four properties already have a value, so subscribing emits 1 + 2 + 3 + 4 = 10 at once.
    // Raising d from 4 to 10 gives 16.
    auto sub = CombineLatest(a, b, c, d, [](int w, int x, int y, int z) { return w + x + y + z; }).Subscribe([&](int v) {
        sum = v;
    });
    EXPECT_EQ(sum, 10);
    d.SetValue(10);
    EXPECT_EQ(sum, 16);

    // The list form delivers a vector in the order of the sources, so a changed to 7 and b still
    // at 2 give {7, 2}.
    std::vector<Observable<int>> sources{a, b};
    std::vector<int> last;
    auto listSub = CombineLatest(sources).Subscribe([&](const std::vector<int>& v) { last = v; });
    a.SetValue(7);
    EXPECT_EQ(last, (std::vector<int>{7, 2}));

    int emptyCompleted = 0;
    // With no sources no combination can ever form, so the stream completes on subscription
    // instead of staying silent.
    CombineLatest(std::vector<Observable<int>>{}).Subscribe([](const std::vector<int>&) {}, [&] { ++emptyCompleted; });
    EXPECT_EQ(emptyCompleted, 1);
}

TEST(ObservableOperatorTest, CombineLatestSeesOnlyFreshValuesAfterTheLockOpens) {
    // Hold values back while a lock is set; on release the latest one comes out again.
    Subject<int> values;
    // The lock starts set, so the pairs for 1 and 2 are formed but stopped by Where.
    ReactiveProperty<bool> lock(true);
    std::vector<int> out;
    auto sub = CombineLatest(values, lock, [](int v, bool l) { return std::make_pair(v, l); })
                   .Where([](const std::pair<int, bool>& p) { return !p.second; })
                   .Select([](const std::pair<int, bool>& p) { return p.first; })
                   .Subscribe([&](int v) { out.push_back(v); });
    values.OnNext(1);
    values.OnNext(2);
    EXPECT_TRUE(out.empty());
    // Opening the lock makes CombineLatest emit again with its latest value, 2. The 1 was
    // overwritten while locked and is lost.
    lock.SetValue(false);
    values.OnNext(3);
    EXPECT_EQ(out, (std::vector<int>{2, 3}));
}

TEST(ObservableOperatorTest, MergeInterleavesAndCompletesWhenAllDo) {
    Subject<int> a, b;
    ProgressNotifier<int> c;
    std::vector<int> seen;
    int completed = 0;
    // The outer merge has two sources, the inner merge and c, and completes only when both have.
    auto sub = Merge(a, b).Merge(c).Subscribe([&](int v) { seen.push_back(v); }, [&] { ++completed; });
    a.OnNext(1);
    b.OnNext(2);
    c.Report(3);
    a.OnNext(4);
    a.OnCompleted();
    b.OnCompleted();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(completed, 0);  // the inner merge finished; the notifier never completes
    // The outer merge still observes c, so it takes a Dispose to release it.
    sub->Dispose();
    EXPECT_FALSE(c.HasObservers());

    int emptyDone = 0;
    // Merging nothing completes at once, just as combining an empty list does.
    Merge(std::vector<Observable<int>>{}).Subscribe([](int) {}, [&] { ++emptyDone; });
    EXPECT_EQ(emptyDone, 1);
}

TEST(ObservableOperatorTest, MergeErrorEndsEverything) {
    Subject<int> a, b;
    int errors = 0;
    auto sub = Merge(a, b).Subscribe([](int) {}, [&](std::exception_ptr) { ++errors; });
    // An error from one source is passed on without waiting for the other, and the merge then
    // unsubscribes from b, which did not fail.
    a.OnError(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(b.HasObservers());
}

TEST(ObservableOperatorTest, FactoriesAndUnitStreams) {
    std::vector<int> seen;
    int completed = 0;
    Observable<int>::Return(3).Subscribe([&](int v) { seen.push_back(v); }, [&] { ++completed; });
    Observable<int>::Empty().Subscribe([&](int v) { seen.push_back(v); }, [&] { ++completed; });
    Observable<int>::Never().Subscribe([&](int v) { seen.push_back(v); }, [&] { ++completed; });
    // A default-constructed stream accepts a subscriber and delivers nothing. The two completions
    // counted below come from Return and Empty, as Never stays silent.
    Observable<int>().Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3}));
    EXPECT_EQ(completed, 2);

    ReactiveProperty<bool> flag(false);
    int trues = 0;
    // The unit stream drops the value, so the handler takes no argument. Where filters out the
    // initial false and the one in between, leaving two calls.
    auto sub = flag.Where([](bool v) { return v; }).AsUnitObservable().Subscribe([&] { ++trues; });
    flag.SetValue(true);
    flag.SetValue(false);
    flag.SetValue(true);
    EXPECT_EQ(trues, 2);
}

TEST(ObservableOperatorTest, StreamsCompareByIdentity) {
    Subject<int> a, b;
    // Implicit conversion and AsObservable both refer to the same underlying stream and compare
    // equal. Two separate subjects differ even though neither has sent anything.
    Observable<int> a1 = a, a2 = a.AsObservable();
    EXPECT_TRUE(a1 == a2);
    EXPECT_FALSE(a1 == Observable<int>(b));
}

TEST(ObservableOperatorTest, UnhandledErrorDownAChainIsLogged) {
    LogCapture capture;
    Subject<int> source;
    // The subscriber supplies only a value handler, so the selector's error has no one to receive
    // it and is logged instead of being thrown out of OnNext.
    source.Select([](int v) {
              if (v > 0) throw std::runtime_error("selector failed");
              return v;
          })
        .Subscribe([](int) {});
    source.OnNext(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "selector failed"));
}

// A chain is owned by its source: dropping the handle keeps it running, and when the source goes
// away the whole chain (and what its handlers hold) is freed, disposed or not.
TEST(ObservableOperatorTest, ChainLivesWithItsSourceNotWithItsHandle) {
    // The token is a lifetime probe: it is moved into the final handler, so watch expires only
    // once that handler has been freed.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    int calls = 0;
    {
        ReactiveProperty<int> prop(1);
        Subject<int> other;
        // The initial 1 passes Where and becomes 2, which is the first call during Subscribe.
        // Setting the property to 2 yields 4, a distinct value, and so the second call.
        prop.Where([](int v) { return v > 0; })
            .Select([](int v) { return v * 2; })
            .Merge(other)
            .DistinctUntilChanged()
            .Subscribe([&calls, held = std::move(token)](int) { ++calls; });  // handle dropped at once
        prop.SetValue(2);
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(watch.expired());
    }
    // Nothing was disposed by hand; leaving the block destroyed both sources, and that alone has
    // to free the handler and its token.
    EXPECT_TRUE(watch.expired());
}
