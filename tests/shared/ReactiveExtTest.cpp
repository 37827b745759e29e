/*
 * Tests small stream operators by pushing values through subjects and properties and recording
 * what comes out. WhenTrue, WhenFalse and Invert react to each incoming flag, repeated ones
 * included. LockWhile takes a value stream and a lock stream, holds values back while the lock is
 * true and emits the latest one when it turns false; its rules are written as step tables with the
 * expected output after each step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reactive/Reactive.h"
#include "shared/ReactiveExt.h"

using namespace quillon;
using namespace quillon::platform;

TEST(ReactiveExtTest, WhenTrueWhenFalseAndInvert) {
    Subject<bool> flags;
    int trues = 0;
    int falses = 0;
    std::vector<bool> inverted;
    auto a = ReactiveExt::Subscribe(ReactiveExt::WhenTrue(flags), [&] { ++trues; });
    auto b = ReactiveExt::Subscribe(ReactiveExt::WhenFalse(flags), [&] { ++falses; });
    auto c = ReactiveExt::Invert(flags).Subscribe([&](bool v) { inverted.push_back(v); });
    // Repeats are not filtered out: the two leading trues count separately, which gives 3 trues
    // and 1 false.
    for (bool v : {true, true, false, true}) flags.OnNext(v);
    EXPECT_EQ(trues, 3);
    EXPECT_EQ(falses, 1);
    EXPECT_EQ(inverted, (std::vector<bool>{false, false, true, false}));

    a->Dispose();
    flags.OnNext(true);
    EXPECT_EQ(trues, 3);
}

namespace {

// One step of a LockWhile scenario: push a value or a lock state, then the values seen so far.
struct LockStep {
    char stream;  // 'v' value, 'l' lock
    // For a lock step, 0 means unlocked and anything else locked.
    int value;
    // The whole output so far, not only what this step added, so an unwanted emission fails at the
    // step that caused it.
    std::vector<int> seenAfter;
};

}  // namespace

// Until the lock stream has emitted, values are held back as if locked. Held values are not
// queued: after 1 and 2, unlocking gives only 2. Each false emits the latest value again, even if
// the lock was already open, so 7 followed by two more falses is seen three times.
TEST(ReactiveExtTest, LockWhileHoldsValuesBackWhileLocked) {
    const std::vector<std::pair<std::string, std::vector<LockStep>>> scenarios = {
        {"ValueBeforeAnyLockValuePassesNothing", {{'v', 1, {}}, {'v', 2, {}}, {'l', 0, {2}}}},
        {"HeldValuesThenUnlockGivesTheLatest",
         {{'l', 1, {}}, {'v', 1, {}}, {'v', 2, {}}, {'l', 0, {2}}, {'v', 3, {2, 3}}}},
        {"RelockAndUnlockRepeatsAnAlreadySeenValue",
         {{'l', 0, {}}, {'v', 5, {5}}, {'l', 1, {5}}, {'l', 0, {5, 5}}}},
        {"EveryFurtherFalseRepeatsTheLatest", {{'l', 0, {}}, {'v', 7, {7}}, {'l', 0, {7, 7}}, {'l', 0, {7, 7, 7}}}},
    };
    for (const auto& [name, steps] : scenarios) {
        SCOPED_TRACE(name);
        Subject<int> values;
        Subject<bool> lock;
        std::vector<int> seen;
        auto sub = ReactiveExt::LockWhile(values, lock).Subscribe([&](int v) { seen.push_back(v); });
        for (const auto& step : steps) {
            if (step.stream == 'v') {
                values.OnNext(step.value);
            } else {
                lock.OnNext(step.value != 0);
            }
            EXPECT_EQ(seen, step.seenAfter);
        }
    }
}

TEST(ReactiveExtTest, LockWhileOverPropertiesForTextAndFloat) {
    ReactiveProperty<std::string> text("a");
    ReactiveProperty<bool> upgradeInProgress(true);
    std::vector<std::string> seen;
    auto sub = ReactiveExt::LockWhile(text, upgradeInProgress).Subscribe([&](const std::string& v) { seen.push_back(v); });
    // Properties emit their current value on subscription, so "a" is already being held. "b"
    // replaces it, and only "b" comes out on unlocking.
    text.SetValue("b");
    EXPECT_TRUE(seen.empty());
    upgradeInProgress.SetValue(false);
    EXPECT_EQ(seen, std::vector<std::string>{"b"});

    ReactiveProperty<float> amount(1.5f);
    ReactiveProperty<bool> open(false);
    std::vector<float> amounts;
    auto sub2 = ReactiveExt::LockWhile(amount, open).Subscribe([&](float v) { amounts.push_back(v); });
    // Both properties already have a value and the lock is open, so 1.5 arrives during Subscribe
    // itself.
    EXPECT_EQ(amounts, std::vector<float>{1.5f});
}
