/*
 * Exercises a group that feeds its current set of source streams to a selector and publishes
 * whatever the combined stream yields. Adding or removing a source changes the set and makes the
 * selector run again, and the handle returned by AddSource is what removes that source. The
 * fixture counts selector runs and records what one subscriber sees, starting with the default
 * value. Further tests cover adding from inside a notification, handles that outlive the group and
 * element types other than bool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/reactive/Reactive.h"
#include "shared/GroupSubject.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// "Any source is true": what a badge's hide sources do.
Observable<bool> AnyTrue(const std::vector<Observable<bool>>& sources) {
    // With no sources left there is nothing to combine, so the group is told false explicitly and
    // drops back from an earlier true.
    if (sources.empty()) return Observable<bool>::Return(false);
    return CombineLatest(sources).Select([](const std::vector<bool>& values) {
        for (bool v : values) {
            if (v) return true;
        }
        return false;
    });
}

// The member order matters. selectorCalls comes before the group whose selector increments it, and
// seen before the subscription, because subscribing pushes the default value into it immediately.
struct GroupFixture : ::testing::Test {
    int selectorCalls = 0;
    GroupSubject<bool> group{[this](const std::vector<Observable<bool>>& sources) {
                                 ++selectorCalls;
                                 return AnyTrue(sources);
                             },
                             false};
    std::vector<bool> seen;
    DisposablePtr subscription = group.Subscribe([this](bool v) { seen.push_back(v); });
};

}  // namespace

// The default comes from the group itself: the selector is not run until there is a source.
TEST_F(GroupFixture, NewSubscriberGetsTheDefaultAtOnce) {
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_EQ(selectorCalls, 0);
}

TEST_F(GroupFixture, FollowsTheCombinationOfItsSources) {
    ReactiveProperty<bool> a(false);
    ReactiveProperty<bool> b(false);
    auto handleA = group.AddSource(a);
    auto handleB = group.AddSource(b);
    b.SetValue(true);
    EXPECT_TRUE(group.Value());
    a.SetValue(true);
    b.SetValue(false);
    EXPECT_TRUE(group.Value());

    // Only b is left and it is false, so removing a must recompute the value at once, without
    // waiting for b to emit.
    handleA->Dispose();
    EXPECT_FALSE(group.Value());
    a.SetValue(false);
    a.SetValue(true);  // removed: no longer followed
    EXPECT_FALSE(group.Value());
}

// Each AddSource call is its own registration, even for the same stream. Disposing one handle
// leaves the other in place, and the repeated Dispose must not run the selector again.
TEST_F(GroupFixture, DisposingASourceHandleTwiceRemovesItOnce) {
    ReactiveProperty<bool> a(true);
    auto first = group.AddSource(a);
    auto second = group.AddSource(a);  // the same stream twice
    EXPECT_EQ(group.SourceCount(), 2u);
    const int callsBefore = selectorCalls;

    first->Dispose();
    first->Dispose();
    EXPECT_EQ(group.SourceCount(), 1u);
    EXPECT_EQ(selectorCalls, callsBefore + 1);
    EXPECT_TRUE(group.Value());
}

TEST_F(GroupFixture, ACompletedCombinationDoesNotEndTheGroup) {
    ReactiveProperty<bool> a(true);
    auto handle = group.AddSource(a);
    handle->Dispose();  // the selector's combination over no sources completes at once
    ReactiveProperty<bool> b(true);
    auto again = group.AddSource(b);
    b.SetValue(false);
    b.SetValue(true);
    // In order: the default, true from a, false once no source is left, true when b is added, then
    // the two changes of b.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST_F(GroupFixture, SourcesAddedFromInsideANotificationAreKept) {
    ReactiveProperty<bool> first(true);
    ReactiveProperty<bool> late(false);
    bool added = false;
    DisposablePtr lateHandle;
    auto hook = group.Subscribe([&](bool v) {
        if (v && !added) {
            // Set before AddSource, because adding late recombines to true and calls this hook
            // again while the outer call is still running.
            added = true;
            lateHandle = group.AddSource(late);
        }
    });
    auto handle = group.AddSource(first);
    EXPECT_EQ(group.SourceCount(), 2u);
    first.SetValue(false);
    EXPECT_FALSE(group.Value());
    late.SetValue(true);
    EXPECT_TRUE(group.Value());
    const std::size_t count = seen.size();
    late.SetValue(false);
    EXPECT_EQ(seen.size(), count + 1);  // one combination only, not a stale one beside it
}

// Passes if neither the source's change nor the late Dispose touches the destroyed group. There is
// no value left to check.
TEST(GroupSubjectTest, HandleOutlivingTheGroupIsHarmless) {
    DisposablePtr handle;
    ReactiveProperty<bool> a(false);
    {
        GroupSubject<bool> group(AnyTrue, false);
        handle = group.AddSource(a);
    }
    a.SetValue(true);
    handle->Dispose();
    SUCCEED();
}

// Merge passes on each object as it arrives, so the group holds its null default until the source
// emits.
TEST(GroupSubjectTest, WorksForObjectReferences) {
    struct Thing {
        int id;
    };
    auto one = std::make_shared<Thing>(Thing{1});
    GroupSubject<std::shared_ptr<Thing>> group(
        [](const std::vector<Observable<std::shared_ptr<Thing>>>& sources) { return Merge(sources); }, nullptr);
    Subject<std::shared_ptr<Thing>> source;
    auto handle = group.AddSource(source);
    source.OnNext(one);
    EXPECT_EQ(group.Value(), one);
}
