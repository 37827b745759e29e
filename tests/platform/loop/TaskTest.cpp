/*
 * Tests tasks: completion from outside, delays, cancellation, failures and their mix with
 * routines. A task runs at once up to its first unfinished await, and its continuation resumes
 * when the frame loop is stepped, so the tests complete a source first and step a frame before
 * they check the awaiter. Failures travel to whoever awaits the task, and those that nobody
 * observes end in the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/Task.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Serves only as the owner for routines that await tasks.
class Host : public Behaviour {
    QUILLON_COMPONENT(Host)
};

class TaskTest : public EngineFixture {};

Task<int> AddLater(Task<int> a, int b) {
    int value = co_await a;
    co_return value + b;
}

TEST_F(TaskTest, CompletionSourceResumesAwaitersInTheFramesRoutinePhase) {
    TaskCompletionSource<int> source;
    // The call runs up to the await inside and returns an unfinished task.
    Task<int> sum = AddLater(source.GetTask(), 2);
    EXPECT_FALSE(sum.IsCompleted());
    source.SetResult(40);
    EXPECT_FALSE(sum.IsCompleted()) << "continuations wait for the frame loop";
    StepFrames(1);
    ASSERT_TRUE(sum.IsCompletedSuccessfully());
    EXPECT_EQ(sum.Result(), 42);
    // A source completes once. The Try form reports a second attempt by returning false, while
    // SetResult throws.
    EXPECT_FALSE(source.TrySetResult(1));
    EXPECT_THROW(source.SetResult(1), std::logic_error);
}

Task<void> DelayThenMark(double seconds, bool realtime, CancellationToken token, bool* done) {
    if (realtime) co_await Task<>::DelayRealtime(seconds, token);
    else co_await Task<>::Delay(seconds, token);
    *done = true;
}

TEST_F(TaskTest, DelaysFollowTheirClockAndYieldWaitsAFrame) {
    bool scaled = false;
    bool real = false;
    DelayThenMark(1.0, false, {}, &scaled).Forget();
    DelayThenMark(1.0, true, {}, &real).Forget();
    // The delays have already started, and 1.5 s at scale zero moves only the realtime one
    // forward.
    Time::SetTimeScale(0.0f);
    StepSeconds(1.5);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1.0f);
    // The scaled delay still needs its whole second; the extra 0.05 s leaves room for rounding
    // over many frames.
    StepSeconds(1.05);
    EXPECT_TRUE(scaled);

    int steps = 0;
    auto yielding = [](int* s) -> Task<void> {
        ++*s;
        co_await Task<>::Yield();
        ++*s;
    };
    Task<void> y = yielding(&steps);
    // The body runs up to the yield inside the call itself, and the rest follows one frame later.
    EXPECT_EQ(steps, 1);
    StepFrames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(y.IsCompletedSuccessfully());
}

TEST_F(TaskTest, CancellationEndsTheDelayAsCancelledWithoutLogging) {
    CancellationTokenSource cts;
    bool done = false;
    Task<void> t = DelayThenMark(10.0, false, cts.Token(), &done);
    StepSeconds(1);
    int registered = 0;
    auto reg = cts.Token().Register([&] { ++registered; });
    cts.Cancel();
    cts.Cancel();
    // The callback runs inside the first Cancel, before any frame, and the second Cancel does
    // nothing.
    EXPECT_EQ(registered, 1);
    StepFrames(1);
    // The cancelled delay throws into the task, which skips the line that sets done and ends as
    // cancelled and not as failed.
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_FALSE(done);
    EXPECT_EQ(Logs().Count(LogLevel::Exception), 0u);

    // No frame is stepped before the check, so the task must end within the call.
    Task<void> already = DelayThenMark(1.0, false, cts.Token(), &done);
    EXPECT_TRUE(already.IsCanceled()) << "a cancelled token ends the delay at once";
}

TEST_F(TaskTest, CancellationIsToldApartFromFailure) {
    auto awaitIt = [](Task<void> inner, std::string* outcome) -> Task<void> {
        try {
            co_await inner;
            *outcome = "ok";
        } catch (const OperationCanceledException&) {
            *outcome = "cancelled";
        } catch (const std::exception& e) {
            *outcome = e.what();
        }
    };
    TaskCompletionSource<> cancelled;
    TaskCompletionSource<> failed;
    std::string a, b;
    awaitIt(cancelled.GetTask(), &a).Forget();
    awaitIt(failed.GetTask(), &b).Forget();
    cancelled.SetCanceled();
    failed.SetException(std::make_exception_ptr(std::runtime_error("broken")));
    StepFrames(1);
    EXPECT_EQ(a, "cancelled");
    EXPECT_EQ(b, "broken");
    EXPECT_EQ(Logs().Count(LogLevel::Exception), 0u) << "observed failures are not logged";
}

TEST_F(TaskTest, UnobservedAndForgottenFailuresAreLogged) {
    auto fail = []() -> Task<void> {
        co_await Task<>::Yield();
        throw std::runtime_error("lost failure");
    };
    // Losing the returned task does not stop the work, which still fails in the next frame. This
    // call and the forgotten one each log a line, which makes two.
    fail();  // dropped at once
    fail().Forget();
    StepFrames(1);
    EXPECT_EQ(Logs().Count("lost failure"), 2u);
    EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "Unhandled exception in a task: lost failure"));
}

Routine AwaitTaskInRoutine(Task<int> task, int* out) {
    *out = co_await task;
}

TEST_F(TaskTest, RoutinesAwaitTasksAndTasksAwaitRoutines) {
    Host* host = GameObject::Create("H")->AddComponent<Host>();
    TaskCompletionSource<int> source;
    int out = 0;
    // The routine is already suspended on the task when the result is set, and it receives the 7
    // in the next frame.
    host->StartRoutine(AwaitTaskInRoutine(source.GetTask(), &out));
    source.SetResult(7);
    StepFrames(1);
    EXPECT_EQ(out, 7);

    auto routine = [](int* steps) -> Routine {
        ++*steps;
        co_await WaitForSeconds(0.5);
        ++*steps;
    };
    int steps = 0;
    RoutineHandle running = host->StartRoutine(routine(&steps));
    // Awaits a routine that the host already runs, through its handle.
    auto waitStarted = [](RoutineHandle h, bool* d) -> Task<void> {
        co_await h;
        *d = true;
    };
    // Awaits the routine object itself, which no host has started.
    auto waitDirect = [](Routine r, bool* d) -> Task<void> {
        co_await r;
        *d = true;
    };
    bool startedDone = false;
    bool directDone = false;
    waitStarted(running, &startedDone).Forget();
    int directSteps = 0;
    waitDirect(routine(&directSteps), &directDone).Forget();
    // The routines wait 0.5 s, so both are pending at 0.4 s and finished at 0.6 s. Two steps each
    // show that neither body ran twice.
    StepSeconds(0.4);
    EXPECT_FALSE(startedDone);
    EXPECT_FALSE(directDone);
    StepSeconds(0.2);
    EXPECT_TRUE(startedDone);
    EXPECT_TRUE(directDone);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(directSteps, 2);
}

TEST_F(TaskTest, AStoppedRoutineNoLongerWaitsForItsTask) {
    Host* host = GameObject::Create("H")->AddComponent<Host>();
    TaskCompletionSource<int> source;
    int out = 0;
    host->StartRoutine(AwaitTaskInRoutine(source.GetTask(), &out));
    host->GetGameObject()->SetActive(false);
    // The result arrives after the stop; a leftover continuation would write 5 into out.
    source.SetResult(5);
    StepFrames(2);
    EXPECT_EQ(out, 0);
}

TEST_F(TaskTest, SuspendedTasksAreReleasedWhenTheWorldEnds) {
    // Lives in a suspended task's frame, so its count shows how many of those frames still exist.
    struct Probe {
        std::shared_ptr<int> Live;
        explicit Probe(std::shared_ptr<int> l) : Live(std::move(l)) { ++*Live; }
        ~Probe() { --*Live; }
    };
    auto live = std::make_shared<int>(0);
    // Is never completed and outlives the shutdown, so its waiter can be released only by the end
    // of the world.
    TaskCompletionSource<> never;
    auto waiter = [](Task<void> t, std::shared_ptr<int> l) -> Task<void> {
        Probe p(l);
        co_await t;
    };
    waiter(never.GetTask(), live).Forget();
    waiter(Task<>::Delay(100), live).Forget();
    EXPECT_EQ(*live, 2);
    // Destroys both suspended frames, the one waiting on the source and the one in the middle of a
    // delay.
    Shutdown();
    EXPECT_EQ(*live, 0);
}

}  // namespace
