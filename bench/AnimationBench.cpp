/*
 * Measures the frame cost of animated characters and the cost of setting animator parameters, and
 * reports heap allocations beside the times. Both benchmarks play the controller built by one
 * shared function. Each reads the global allocation counter once after set-up and again after the
 * timed loop, so the reported mean leaves set-up out. The first steps the whole engine; the second
 * only calls setters and does not step at all.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/animation/AnimationEvents.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"

using namespace quillon::platform;


namespace {

class Footsteps : public Behaviour {
    QUILLON_COMPONENT(Footsteps)

public:
    int Steps = 0;
    void FootDown() { ++Steps; }
};

std::shared_ptr<RuntimeAnimatorController> Controller() {
    auto c = RuntimeAnimatorController::Create("Hero");
    c->AddParameter("Move", AnimatorControllerParameterType::Bool);
    c->AddParameter("Attack", AnimatorControllerParameterType::Trigger);
    auto run = AnimationClip::Create("Run", 0.8f, true);
    // Two events in a looping 0.8 s clip make 2.5 FootDown calls per second of playback, so event
    // dispatch is part of the measured frame.
    run->AddEvent(0.2f, "FootDown");
    run->AddEvent(0.6f, "FootDown");
    c->AddState("Run", run);
    c->AddState("Attack", AnimationClip::Create("Attack", 0.5f));
    AnimatorStateTransition t;
    t.Destination = "Attack";
    t.Conditions.push_back({AnimatorConditionMode::If, "Attack", 0});
    // Nothing here sets the Attack trigger, so this adds a condition to test, not a change of
    // state.
    c->Layers[0].AnyStateTransitions.push_back(t);
    // Added before the Wave state, which names this layer by its index, 1.
    c->AddLayer("Upper", 1.0f);
    c->AddState("Wave", AnimationClip::Create("Wave", 1.0f, true), 1);
    return c;
}

}  // namespace

// One frame of N animated characters (two layers, footstep events), N particle systems and N
// sound sources.
static void BM_AnimatedFrame(benchmark::State& state) {
    AnimationEvents::Register<Footsteps>("FootDown", &Footsteps::FootDown);
    Engine engine;
    const auto controller = Controller();
    auto clip = AudioClip::Create("Loop", 2.0f);
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("Hero");
        go->AddComponent<Footsteps>();
        go->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
        auto* ps = go->AddComponent<ParticleSystem>();
        // A 1 s lifetime at 30 particles a second levels off near 30 live particles per system,
        // well within the 2 s warm-up.
        ps->Main().StartLifetime = 1.0f;
        ps->Emission().RateOverTime = 30.0f;
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(clip);
        // Without looping, the 2 s clip would run out during the warm-up and the timed frames
        // would have no sound playing.
        source->Loop = true;
        source->Play();
    }
    engine.StepSeconds(2.0);  // warm up: particle arrays reach their steady size
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_AnimatedFrame)->Arg(10)->Arg(100);

// The hero's movement sets its locomotion parameters every frame, on an object with a long name.
static void BM_AnimatorSetParameters(benchmark::State& state) {
    Engine engine;
    auto controller = Controller();
    controller->AddParameter("ForwardInput", AnimatorControllerParameterType::Float);
    controller->AddParameter("LateralInput", AnimatorControllerParameterType::Float);
    // At 29 characters the name is too long for the small-string buffers of the common standard
    // libraries, so a setter that copied it into a std::string would show up in allocs/round.
    auto* animator = GameObject::Create("Hero Barbarian Warrior(Clone)")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    const long long before = g_allocations.load();
    long long rounds = 0;
    for (auto _ : state) {
        animator->SetFloat("ForwardInput", 0.5f);
        animator->SetFloat("LateralInput", -0.25f);
        animator->SetBool("Move", true);
        ++rounds;
    }
    state.counters["allocs/round"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(rounds));
}
BENCHMARK(BM_AnimatorSetParameters);

BENCHMARK_MAIN();
