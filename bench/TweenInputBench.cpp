/*
 * Measures whole engine frames under two loads, looping tweens and enabled input actions, and
 * reports heap allocations per frame beside the time. Both benchmarks build their load, step the
 * engine for a moment, read the shared counter g_allocations, and divide its growth over the timed
 * loop by the frames stepped.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputInjector.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"

using namespace quillon::platform;


// Frames of an engine running `state.range(0)` looping tweens (transform moves and float tweens).
static void BM_TweenFrames(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    // Sized once up front, because the float tweens below keep raw pointers to its elements;
    // growing it later would leave them dangling.
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Even indices move a transform and odd ones tween a float, so an argument of 100 gives 50
        // of each.
        if (i % 2 == 0) {
            auto* go = GameObject::Create("mover");
            DOMove(go->GetTransform(), Vector3(5, 0, 0), 1.0f).SetLoops(-1, LoopType::Yoyo);
        } else {
            float* v = &values[i];
            DOTween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.7f)
                .SetLoops(-1, LoopType::Restart)
                .SetEase(Ease::InOutSine);
        }
    }
    // Runs the tweens for half a second first, so that start-up allocations fall before the
    // baseline read on the next line.
    engine.StepSeconds(0.5);
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
    // An item is one tween in one frame: 10 frames of 100 tweens count as 1000.
    state.SetItemsProcessed(frames * state.range(0));
}
BENCHMARK(BM_TweenFrames)->Arg(100)->Arg(1000);

// Frames with enabled actions (a 2D composite and a stick) while keys and the stick change.
static void BM_InputFrames(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    std::vector<std::unique_ptr<InputAction>> actions;
    for (int i = 0; i < state.range(0); ++i) {
        auto a = std::make_unique<InputAction>("Move", InputActionType::Value, "<Gamepad>/leftStick");
        a->AddCompositeBinding("2DVector")
            .With("Up", "<Keyboard>/w")
            .With("Down", "<Keyboard>/s")
            .With("Left", "<Keyboard>/a")
            .With("Right", "<Keyboard>/d");
        a->Performed.Add([](const InputAction::CallbackContext&) {});
        a->Enable();
        actions.push_back(std::move(a));
    }
    engine.StepSeconds(0.1);
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        // W is down on even frames and up on odd ones, so the key changes state each frame.
        InputInjector::SetKey(Key::W, frames % 2 == 0);
        // The stick's x climbs from 0 to 0.49 in steps of 0.01 and drops back to 0 every 50
        // frames.
        InputInjector::SetLeftStick(Vector2(0.01f * static_cast<float>(frames % 50), 0.0f));
        engine.Step();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_InputFrames)->Arg(10)->Arg(100);

BENCHMARK_MAIN();
