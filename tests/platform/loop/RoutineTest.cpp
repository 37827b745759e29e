/*
 * Tests coroutine routines that a behaviour starts and owns. StartRoutine runs the body up to its
 * first wait, and the frame loop resumes it in later frames until it ends, fails or loses its
 * owner. Most checks step the engine and then look at counters or logs that the routine writes
 * through pointers. Guards held as routine locals show when a coroutine frame is destroyed, since
 * their counter falls at that moment.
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

// Adds no callbacks; it exists so that routines have an owner.
class Host : public Behaviour {
    QUILLON_COMPONENT(Host)
};

// Sets a flag when the routine frame holding it is destroyed.
struct Guard {
    // The count is shared with the test, so it equals the number of guards still alive and can be
    // read after the routine is gone.
    explicit Guard(std::shared_ptr<int> counter) : Counter(std::move(counter)) { ++*Counter; }
    ~Guard() { --*Counter; }
    std::shared_ptr<int> Counter;
};

class RoutineTest : public EngineFixture {
protected:
    Host* MakeHost(const char* name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }
};

// Has no end of its own, so it runs until its owner stops it. The counter must outlive the
// routine.
Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await WaitForNextFrame{};
    }
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
    Host* host = MakeHost();
    int frames = 0;
    RoutineHandle h = host->StartRoutine(CountFrames(&frames));
    // The first step happens inside StartRoutine, so three more frames bring the count to 4.
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(h.IsRunning());
    StepFrames(3);
    EXPECT_EQ(frames, 4);
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    StepFrames(2);
    EXPECT_EQ(frames, 4);
}

// The shared pointer is taken by value because the coroutine frame keeps its own copy of each
// value parameter across waits.
Routine HoldGuard(std::shared_ptr<int> live, bool* finished) {
    Guard guard(live);
    co_await WaitForSeconds(100.0);
    *finished = true;
}

TEST_F(RoutineTest, HidingTheObjectStopsRoutinesAndReleasesTheirLocals) {
    Host* host = MakeHost();
    auto live = std::make_shared<int>(0);
    bool finished = false;
    RoutineHandle h = host->StartRoutine(HoldGuard(live, &finished));
    EXPECT_EQ(*live, 1);
    StepFrames(1);
    host->GetGameObject()->SetActive(false);
    EXPECT_EQ(*live, 0) << "the abandoned routine's frame was destroyed";
    EXPECT_FALSE(h.IsRunning());
    host->GetGameObject()->SetActive(true);
    // Well past the 100 second wait, so a routine that had merely been paused would finish here.
    // Showing the object again does not revive it.
    StepSeconds(200);
    EXPECT_FALSE(finished);
}

TEST_F(RoutineTest, DestroyingTheBehaviourStopsItsRoutines) {
    Host* host = MakeHost();
    auto live = std::make_shared<int>(0);
    bool finished = false;
    RoutineHandle h = host->StartRoutine(HoldGuard(live, &finished));
    Destroy(host->GetGameObject());
    // Destroy only marks the object, so the routine keeps its locals until the frame has been
    // stepped.
    EXPECT_EQ(*live, 1) << "still alive until the end of the frame";
    StepFrames(1);
    EXPECT_EQ(*live, 0);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectStartsNothing) {
    Host* host = MakeHost();
    host->GetGameObject()->SetActive(false);
    auto live = std::make_shared<int>(0);
    bool finished = false;
    RoutineHandle h = host->StartRoutine(HoldGuard(live, &finished));
    EXPECT_FALSE(h);
    // The guard was never built, so no part of the body ran.
    EXPECT_EQ(*live, 0);
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "inactive"));
}

Routine WaitScaled(double seconds, bool* done) {
    co_await WaitForSeconds(seconds);
    *done = true;
}
Routine WaitReal(double seconds, bool* done) {
    co_await WaitForSecondsRealtime(seconds);
    *done = true;
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealtimeWaitsGoOn) {
    Host* host = MakeHost();
    bool scaled = false;
    bool real = false;
    host->StartRoutine(WaitScaled(1.0, &scaled));
    host->StartRoutine(WaitReal(1.0, &real));
    // Both routines have already begun waiting, so the change of scale must affect a wait in
    // progress.
    Time::SetTimeScale(0.0f);
    StepSeconds(2.0);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(2.0f);
    // At double speed 0.4 s adds 0.8 s of scaled time, short of 1.0. The next 0.15 s adds 0.3 s
    // and passes it.
    StepSeconds(0.4);
    EXPECT_FALSE(scaled);
    StepSeconds(0.15);
    EXPECT_TRUE(scaled);
}

Routine Child(std::vector<std::string>* log, std::shared_ptr<int> live) {
    Guard guard(live);
    log->push_back("child start");
    co_await WaitForNextFrame{};
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log, std::shared_ptr<int> live) {
    log->push_back("parent start");
    // Awaiting a routine starts it at once in the same step, so "child start" follows "parent
    // start" with no frame between.
    co_await Child(log, live);
    log->push_back("parent after child");
    co_await Child(log, live);
    log->push_back("parent end");
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParentAndStopWithIt) {
    Host* host = MakeHost();
    std::vector<std::string> log;
    auto live = std::make_shared<int>(0);
    RoutineHandle h = host->StartRoutine(Parent(&log, live));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    StepFrames(1);
    EXPECT_EQ(log.back(), "child start");
    // One frame adds "child end", "parent after child" and the second "child start" to the first
    // two entries.
    EXPECT_EQ(log.size(), 5u);
    // The first child has released its guard and the second one holds its own.
    EXPECT_EQ(*live, 1);
    host->StopAllRoutines();
    EXPECT_EQ(*live, 0) << "stopping the parent destroys the nested frame too";
    StepFrames(3);
    EXPECT_EQ(log.size(), 5u);
}

Routine FailingChild() {
    co_await WaitForNextFrame{};
    throw std::runtime_error("nested failure");
}
Routine CatchingParent(bool* caught) {
    try {
        // The child fails one frame later, and its exception comes out of this await, inside the
        // parent's try block.
        co_await FailingChild();
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}
Routine FailingRoot() {
    co_await WaitForNextFrame{};
    throw std::runtime_error("root failure");
}

TEST_F(RoutineTest, FailuresReachTheParentOrAreLogged) {
    Host* host = MakeHost();
    bool caught = false;
    host->StartRoutine(CatchingParent(&caught));
    RoutineHandle failing = host->StartRoutine(FailingRoot());
    StepFrames(2);
    EXPECT_TRUE(caught);
    EXPECT_FALSE(failing.IsRunning());
    // Nothing awaits the root routine, so its failure ends in the log.
    EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "Host: routine failed: root failure"));
    EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilWhileEndOfFrameAndFixedUpdate) {
    Host* host = MakeHost();
    bool flag = false;
    std::vector<std::string> order;
    // The pointers are parameters and not captures, because captures live in the closure, which is
    // a temporary that dies at the end of this statement while the routine goes on.
    host->StartRoutine([](bool* f, std::vector<std::string>* o) -> Routine {
        co_await WaitUntil([f] { return *f; });
        o->push_back("until");
    }(&flag, &order));
    host->StartRoutine([](bool* f, std::vector<std::string>* o) -> Routine {
        // Waits while the flag is false, so it ends on the same change as the WaitUntil above; the
        // two resume in the order they were started.
        co_await WaitWhile([f] { return !*f; });
        o->push_back("while");
    }(&flag, &order));
    StepFrames(3);
    EXPECT_TRUE(order.empty());
    flag = true;
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"until", "while"}));

    struct Late : Behaviour {
        QUILLON_COMPONENT(Late)
    public:
        std::vector<std::string>* Order = nullptr;
        void LateUpdate() override { Order->push_back("late"); }
    };
    order.clear();
    auto* late = GameObject::Create("L")->AddComponent<Late>();
    // LateUpdate follows this pointer without a check, so it must be set before a frame is
    // stepped.
    late->Order = &order;
    StepFrames(1);
    order.clear();
    host->StartRoutine([](std::vector<std::string>* o) -> Routine {
        co_await WaitForEndOfFrame{};
        o->push_back("end of frame");
        co_await WaitForFixedUpdate{};
        o->push_back("fixed");
    }(&order));
    StepFrames(1);
    // The end-of-frame wait resumes after LateUpdate of the same frame.
    EXPECT_EQ(order, (std::vector<std::string>{"late", "end of frame"}));
    StepFrames(2);
    EXPECT_EQ(order.back(), "late");
    // Searches the whole log, so the test does not depend on which of the two frames runs a fixed
    // step.
    EXPECT_NE(std::find(order.begin(), order.end(), "fixed"), order.end());
}

TEST_F(RoutineTest, WaitsOnlyResumeInALaterFrame) {
    Host* host = MakeHost();
    int frames = 0;
    bool done = false;
    // A wait of zero seconds still suspends and resumes in the next frame, not inside
    // StartRoutine.
    host->StartRoutine(WaitScaled(0.0, &done));
    EXPECT_FALSE(done);
    StepFrames(1);
    EXPECT_TRUE(done);
    (void)frames;
}

TEST_F(RoutineTest, StartingOnAnotherComponentMakesItTheOwner) {
    Host* a = MakeHost("A");
    Host* b = MakeHost("B");
    int frames = 0;
    (void)a;
    RoutineHandle h = b->StartRoutine(CountFrames(&frames));
    a->GetGameObject()->SetActive(false);
    StepFrames(1);
    // One count from the start and one from the frame; hiding the other object changes nothing.
    EXPECT_EQ(frames, 2);
    b->GetGameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ARoutineCanHideItsOwnObject) {
    Host* host = MakeHost();
    auto live = std::make_shared<int>(0);
    bool after = false;
    host->StartRoutine([](Host* self, std::shared_ptr<int> l, bool* a) -> Routine {
        Guard g(l);
        co_await WaitForNextFrame{};
        // Hiding the owner stops this routine while it is running. The step goes on to the next
        // wait, and only then is the coroutine frame destroyed, which brings the guard count to
        // zero.
        self->GetGameObject()->SetActive(false);
        *a = true;  // the current step finishes
        co_await WaitForNextFrame{};
        *a = false;
    }(host, live, &after));
    StepFrames(1);
    EXPECT_TRUE(after);
    EXPECT_EQ(*live, 0);
    StepFrames(2);
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, ARoutineCanDestroyItsOwnerImmediately) {
    Host* host = MakeHost();
    host->StartRoutine([](Host* self) -> Routine {
        co_await WaitForNextFrame{};
        // The owner is gone once this returns, so neither the routine nor the test may use its
        // pointer again.
        DestroyImmediate(self->GetGameObject());
        co_await WaitForNextFrame{};
    }(host));
    StepFrames(3);
    EXPECT_EQ(GameObject::Find("Host"), nullptr);
}

}  // namespace

namespace {

TEST_F(RoutineTest, RoutineArgumentsAreReleasedWhenTheRoutineEndsOrStops) {
    Host* host = GameObject::Create("H")->AddComponent<Host>();
    auto shared = std::make_shared<int>(0);
    host->StartRoutine([](std::shared_ptr<int> s) -> Routine {
        int* value = s.get();
        // The predicate captures a raw pointer so that it adds no reference of its own to the
        // count under test. The parameter keeps the value alive for as long as the routine exists.
        co_await WaitUntil([value] { return *value > 0; });
        co_await WaitWhile([value] { return *value < 2; });
    }(shared));
    EXPECT_GT(shared.use_count(), 1);
    *shared = 1;
    // The value 1 ends the first wait but holds the second, which needs 2 or more. The next frame,
    // with 2, lets the routine finish and drop its reference.
    StepFrames(1);
    *shared = 2;
    StepFrames(1);
    EXPECT_EQ(shared.use_count(), 1);
    host->StartRoutine([](std::shared_ptr<int> s) -> Routine {
        int* value = s.get();
        co_await WaitUntil([value] { return *value > 5; });
    }(shared));
    // One reference belongs to the test and one to the routine's parameter. The value stays at 2,
    // so this wait never ends by itself and only the stop releases it.
    EXPECT_EQ(shared.use_count(), 2);
    host->StopAllRoutines();
    EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
