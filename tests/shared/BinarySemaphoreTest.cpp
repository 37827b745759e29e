/*
 * Checks a counted lock whose Take returns a handle, and which reports locked while at least one
 * handle is held. The lock action runs when the count leaves zero and the unlock action when it
 * returns there, plus once at construction. Handles may be disposed, dropped, moved, replaced or
 * shared, and each must lower the count exactly once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/log/Log.h"
#include "platform/reactive/Reactive.h"
#include "shared/BinarySemaphore.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// A semaphore with counting actions and a subscriber that records every flag it sees.
struct SemaphoreFixture : ::testing::Test {
    // Declaration order matters: the semaphore's constructor already runs the unlock action, and
    // subscribing delivers the current flag at once, so the counters and `seen` must be
    // initialised before them.
    int locks = 0;
    int unlocks = 0;
    std::vector<bool> seen;
    BinarySemaphore semaphore{[this] { ++locks; }, [this] { ++unlocks; }};
    DisposablePtr subscription = semaphore.Locked().Subscribe([this](bool value) { seen.push_back(value); });
};

}  // namespace

TEST_F(SemaphoreFixture, StartsUnlockedAndRunsUnlockOnceAtConstruction) {
    EXPECT_FALSE(semaphore.Locked().Value());
    EXPECT_FALSE(static_cast<bool>(semaphore));
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(SemaphoreFixture, LockActionRunsBeforeTakeReturns) {
    std::optional<bool> flagInsideLock;
    BinarySemaphore other([&] { flagInsideLock = true; });
    Lock handle = other.Take();
    EXPECT_EQ(flagInsideLock, std::optional<bool>(true));
    EXPECT_TRUE(static_cast<bool>(other));
}

TEST_F(SemaphoreFixture, TwoHandlesUnlockOnlyWhenBothAreReleased) {
    Lock first = semaphore.Take();
    Lock second = semaphore.Take();
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(semaphore.Count(), 2);

    first.Dispose();
    EXPECT_TRUE(semaphore.Locked().Value());
    // Still the one from construction; releasing the first of two handles runs no action.
    EXPECT_EQ(unlocks, 1);

    second.Dispose();
    EXPECT_FALSE(semaphore.Locked().Value());
    EXPECT_EQ(unlocks, 2);
    // The second Take does not notify, because the flag was already true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(SemaphoreFixture, DisposingTwiceLowersTheCountOnce) {
    Lock first = semaphore.Take();
    Lock second = semaphore.Take();
    first.Dispose();
    first.Dispose();
    EXPECT_EQ(semaphore.Count(), 1);
    EXPECT_TRUE(semaphore.Locked().Value());
}

TEST_F(SemaphoreFixture, DroppedHandleReleasesOnceAndDisposedHandleNotAgain) {
    {
        Lock dropped = semaphore.Take();
        EXPECT_TRUE(semaphore.Locked().Value());
    }
    EXPECT_EQ(semaphore.Count(), 0);
    EXPECT_EQ(unlocks, 2);

    Lock kept = semaphore.Take();
    {
        Lock disposedFirst = semaphore.Take();
        disposedFirst.Dispose();
    }
    // A second release from disposedFirst's destructor would have brought this to 0 while `kept`
    // is still held.
    EXPECT_EQ(semaphore.Count(), 1);
}

TEST_F(SemaphoreFixture, ReplacingAFieldHandleReleasesTheOldOne) {
    Lock field = semaphore.Take();
    // The right side is evaluated first, so the count goes 1, 2, 1 and never touches zero. That is
    // why `unlocks` is only 2 at the end: construction and the final release.
    field = semaphore.Take();  // the old handle is released, the new one held
    EXPECT_EQ(semaphore.Count(), 1);

    Lock moved = std::move(field);
    EXPECT_TRUE(field.IsDisposed());
    field.Dispose();  // a moved-from handle releases nothing
    EXPECT_EQ(semaphore.Count(), 1);

    field = Lock();
    moved = Lock();
    EXPECT_EQ(semaphore.Count(), 0);
    EXPECT_EQ(unlocks, 2);
}

TEST_F(SemaphoreFixture, SharedHandleInACompositeReleasesOnce) {
    CompositeDisposable composite;
    DisposablePtr shared = semaphore.Take().ToDisposable();
    composite.Add(shared);
    // The temporary Lock is gone by now, so ToDisposable must have taken over its release;
    // otherwise the count would be 0.
    EXPECT_EQ(semaphore.Count(), 1);
    composite.Dispose();
    shared->Dispose();
    EXPECT_EQ(semaphore.Count(), 0);

    DisposablePtr dropped = semaphore.Take().ToDisposable();
    dropped.reset();
    EXPECT_EQ(semaphore.Count(), 0);
}

// The handle is declared outside the block so that it is still held when the semaphore is
// destroyed.
TEST(BinarySemaphoreTest, HandleOutlivingItsSemaphoreReleasesNothing) {
    Lock handle;
    {
        BinarySemaphore semaphore;
        handle = semaphore.Take();
    }
    handle.Dispose();  // must not touch the destroyed semaphore
    EXPECT_TRUE(handle.IsDisposed());
}

TEST(LockTest, AFailingReleaseIsLoggedWhenDroppedOrReplacedAndReleasesOnce) {
    LogCapture logs;
    int releases = 0;
    auto failing = [&releases] {
        ++releases;
        throw std::runtime_error("release failed");
    };
    { Lock dropped(failing); }
    Lock field(failing);
    field = Lock([&releases] { ++releases; });  // the failing old handle is logged, the new one kept
    EXPECT_FALSE(field.IsDisposed());
    field.Dispose();
    field.Dispose();
    // One release each for `dropped`, the replaced handle and its replacement, whose second
    // Dispose adds nothing. The two failing ones are logged rather than thrown, since an exception
    // leaving a destructor would normally end the program.
    EXPECT_EQ(releases, 3);
    EXPECT_EQ(logs.Count("Exception while releasing a lock: release failed"), 2u);
}

TEST(BinarySemaphoreTest, ActionsMayTakeAndReleaseInsideNotifications) {
    Lock inner;
    BinarySemaphore* self = nullptr;
    int unlocks = 0;
    // The lock action reads `self`, which is still null during construction; that works because
    // construction runs just the unlock action. The nested Take finds the count above zero, so it
    // does not run the lock action again.
    BinarySemaphore semaphore([&] { inner = self->Take(); }, [&] { ++unlocks; });
    self = &semaphore;
    Lock outer = semaphore.Take();
    EXPECT_EQ(semaphore.Count(), 2);
    outer.Dispose();
    EXPECT_TRUE(semaphore.Locked().Value());
    inner.Dispose();
    EXPECT_FALSE(semaphore.Locked().Value());
    EXPECT_EQ(unlocks, 2);
}

TEST(BinarySemaphoreTest, UsableThroughTheInterfaces) {
    BinarySemaphore semaphore;
    IBinarySemaphore& writable = semaphore;
    const IReadonlyBinarySemaphore& readable = semaphore;
    Lock handle = writable.Take();
    // Both references name one object, so a Take through the writable interface shows in the
    // read-only one.
    EXPECT_TRUE(readable.Locked().Value());
}
