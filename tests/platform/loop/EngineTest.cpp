/*
 * Tests the engine's frame loop: the order of its phases, the clocks, the shutdown sequence and
 * the handling of bad input. A Phases component and the phase hooks write into one log that the
 * fixture owns, so a single comparison shows how callbacks and hooks interleave. Tests advance
 * time only by stepping the engine, at 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Components are created by the engine and hold no link to the fixture, so they reach its log
// through this pointer. It is null outside a test, and Note then does nothing.
std::vector<std::string>* g_log = nullptr;

void Note(const char* what) {
    if (g_log) g_log->push_back(what);
}

class Phases : public Behaviour {
    QUILLON_COMPONENT(Phases)

public:
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class EngineTest : public EngineFixture {
protected:
    EngineTest() { g_log = &log_; }
    // This body runs before log_ and the base fixture are destroyed, so an OnDestroy sent during
    // the base teardown finds a null pointer and not a dead vector.
    ~EngineTest() override { g_log = nullptr; }
    std::vector<std::string> log_;
};

TEST_F(EngineTest, HooksRunInTheirPhaseOfTheFrame) {
    GameObject::Create("P")->AddComponent<Phases>();
    StepFrames(1);  // Start
    std::vector<DisposablePtr> hooks;
    for (auto [phase, name] : {std::pair{EnginePhase::Physics, "physics"}, {EnginePhase::Input, "input"},
                               {EnginePhase::PreUpdate, "pre-update"}, {EnginePhase::Tweens, "tweens"},
                               {EnginePhase::PostLateUpdate, "post-late"}, {EnginePhase::Draw, "draw"},
                               {EnginePhase::FrameEnd, "frame-end"}}) {
        // Each hook captures its own copy of the label, because the hooks run long after this loop
        // step is over.
        std::string label = name;
        hooks.push_back(Engine().AddPhaseHook(phase, [this, label] { log_.push_back(label); }));
    }
    log_.clear();
    // A fixed step as long as the frame gives one FixedUpdate in the stepped frame.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    StepFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"FixedUpdate", "physics", "input", "pre-update", "Update", "tweens",
                                              "LateUpdate", "post-late", "draw", "frame-end"}));
    // Removing the physics hook moves the input hook up to index 1, directly after FixedUpdate.
    hooks[0]->Dispose();
    log_.clear();
    StepFrames(1);
    EXPECT_EQ(log_.front(), "FixedUpdate");
    EXPECT_EQ(log_[1], "input");
}

TEST_F(EngineTest, ClosingSendsPauseThenQuitBeforeObjectsAreDestroyed) {
    GameObject::Create("P")->AddComponent<Phases>();
    bool quittingSeen = false;
    auto listener = Engine().AddQuitListener([&] { quittingSeen = Engine().IsQuitting(); });
    Engine().SendApplicationPause(true);
    Engine().Quit();
    // The flag is already set while the quit listeners run.
    EXPECT_TRUE(quittingSeen);
    // No frame is stepped after Quit, so the objects are destroyed within that call.
    EXPECT_EQ(log_, (std::vector<std::string>{"Pause", "Quit", "OnDestroy"}));
    EXPECT_EQ(GameObject::Find("P"), nullptr);
}

TEST_F(EngineTest, ClocksFollowTheFrameAndTheTimeScale) {
    StepFrames(60);
    EXPECT_EQ(Time::FrameCount(), 60);
    EXPECT_NEAR(Time::GetTime(), 1.0f, 1e-4f);
    Time::SetTimeScale(0.5f);
    StepFrames(60);
    // The second 60 frames add only half a second of scaled time, 1.0 + 0.5 = 1.5, while the
    // unscaled clocks reach 2.0.
    EXPECT_NEAR(Time::GetTime(), 1.5f, 1e-4f);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0f, 1e-4f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0f, 1e-4f);
    EXPECT_NEAR(Time::DeltaTime(), 0.5f / 60.0f, 1e-6f);
    Time::SetTimeScale(-1.0f);
    // A negative scale is replaced by zero and logged as an error, unlike a non-finite one, which
    // leaves the old scale in place.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "timeScale"));
    Engine().Step(5.0);  // a long hitch is clamped for scaled time
    // The unscaled delta reports the full five seconds of the hitch.
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 5.0f, 1e-5f);
}

TEST_F(EngineTest, AHookThrowingAnythingIsLoggedAndTheFrameGoesOn) {
    int after = 0;
    auto throwsText = Engine().AddPhaseHook(EnginePhase::PreUpdate, [] { throw 42; });
    auto counts = Engine().AddPhaseHook(EnginePhase::PreUpdate, [&after] { ++after; });
    StepFrames(2);
    // The counting hook was added after the throwing one and still runs in both frames. The
    // throwing hook stays registered too, which gives two logged exceptions.
    EXPECT_EQ(after, 2);
    EXPECT_EQ(Logs().Count(LogLevel::Exception), 2u);
}

// Listener handles kept by something that outlives the engine (a static, a test) can still be
// disposed safely after the engine is gone.
TEST_F(EngineTest, ListenerHandlesOutliveTheEngine) {
    DisposablePtr quit = Engine().AddQuitListener([] {});
    DisposablePtr loaded = SceneManager::AddSceneLoaded([](Scene, LoadSceneMode) {});
    DisposablePtr unloaded = SceneManager::AddSceneUnloaded([](Scene) {});
    DisposablePtr hook = Engine().AddPhaseHook(EnginePhase::Draw, [] {});
    // The engine goes away here, while all four handles are still held.
    Shutdown();
    for (auto* handle : {&quit, &loaded, &unloaded, &hook}) (*handle)->Dispose();
    SUCCEED();
}

// A time scale that is not a finite number would feed the fixed-step loop an endless backlog.
TEST_F(EngineTest, NonFiniteTimeScaleIsRefused) {
    // A scale other than 1 shows that a refused value keeps the last accepted one and does not
    // reset it.
    Time::SetTimeScale(2.0f);
    for (float scale : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        Time::SetTimeScale(scale);
        EXPECT_EQ(Time::TimeScale(), 2.0f);
    }
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2u);
    StepFrames(1);
    EXPECT_NEAR(Time::GetTime(), 2.0f / 60.0f, 1e-6f);
}

// A span of seconds whose frame count does not fit a frame counter is refused, not converted.
TEST_F(EngineTest, StepSecondsRefusesSpansBeyondAnyFrameCount) {
    // The last value is finite, so a check for finite numbers alone would let it through.
    for (double seconds : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        Engine().StepSeconds(seconds);
    }
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 3u);
    Engine().StepSeconds(0.5);
    // Half a second at 60 frames per second is 30 frames, and the refused spans added none.
    EXPECT_EQ(Time::FrameCount(), 30);
}

}  // namespace
