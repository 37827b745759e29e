#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/loop/Time.h"

namespace quillon::testing {

// A fresh world per test: one engine (current while the test runs) with the log captured.
// The capture outlives the engine, so lines logged while the world is torn down are kept.
class EngineWorld {
public:
    EngineWorld() : capture_(std::make_unique<platform::LogCapture>()), engine_(std::make_unique<platform::Engine>()) {}
    ~EngineWorld() {
        engine_.reset();
        capture_.reset();
    }
    EngineWorld(const EngineWorld&) = delete;
    EngineWorld& operator=(const EngineWorld&) = delete;

    platform::Engine& Engine() { return *engine_; }
    platform::LogCapture& Logs() { return *capture_; }
    // Frames of 1/60 s (or `frameSeconds`).
    void StepFrames(int frames = 1, double frameSeconds = platform::Engine::HEADLESS_FRAME) {
        for (int i = 0; i < frames; ++i) engine_->Step(frameSeconds);
    }
    // Whole 1/60 s frames covering `seconds` of unscaled time.
    void StepSeconds(double seconds) { engine_->StepSeconds(seconds); }
    // Ends the world early (to test what happens at shutdown).
    void Shutdown() { engine_.reset(); }

private:
    std::unique_ptr<platform::LogCapture> capture_;
    std::unique_ptr<platform::Engine> engine_;
};

// GoogleTest fixture over EngineWorld.
class EngineFixture : public ::testing::Test {
protected:
    platform::Engine& Engine() { return world_.Engine(); }
    platform::LogCapture& Logs() { return world_.Logs(); }
    void StepFrames(int frames = 1, double frameSeconds = platform::Engine::HEADLESS_FRAME) {
        world_.StepFrames(frames, frameSeconds);
    }
    void StepSeconds(double seconds) { world_.StepSeconds(seconds); }
    void Shutdown() { world_.Shutdown(); }

    EngineWorld world_;
};

}  // namespace quillon::testing
