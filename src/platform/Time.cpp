/*
 * Serves clock values out of the TimeState that the current engine holds, keeping no clock of its
 * own. Getters read through State(), which has a fallback for when no engine is current; setters
 * go through Mutable() and change nothing in that case. Values are held as doubles and narrowed to
 * float on return, so the AsDouble variants keep precision that a float loses as the time grows.
 */
#include "platform/Time.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace quillon::platform {
namespace {

const TimeState& State() {
    // Without an engine, callers read the defaults: a time scale of 1, a fixed step of 0.02,
    // clocks at 0.
    static const TimeState none;
    Engine* engine = Engine::Current();
    return engine ? engine->GetTimeState() : none;
}

TimeState* Mutable() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetTimeState() : nullptr;
}

}  // namespace

float Time::GetTime() { return static_cast<float>(TimeAsDouble()); }
double Time::TimeAsDouble() {
    const auto& s = State();
    return s.InFixedStep ? s.FixedTime : s.Time;
}
float Time::DeltaTime() {
    const auto& s = State();
    return static_cast<float>(s.InFixedStep ? s.FixedDeltaTime : s.DeltaTime);
}
float Time::UnscaledTime() { return static_cast<float>(State().UnscaledTime); }
double Time::UnscaledTimeAsDouble() { return State().UnscaledTime; }
float Time::UnscaledDeltaTime() { return static_cast<float>(State().UnscaledDeltaTime); }
float Time::FixedDeltaTime() { return static_cast<float>(State().FixedDeltaTime); }
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds <= 0.0f) {
        Log::Error("Time.fixedDeltaTime must be positive");
        return;
    }
    if (auto* s = Mutable()) s->FixedDeltaTime = seconds;
}
float Time::FixedTime() { return static_cast<float>(State().FixedTime); }
float Time::FixedUnscaledDeltaTime() {
    const auto& s = State();
    // At scale 0.5 a fixed step of 0.02 spans 0.04 unscaled seconds. At scale 0 the division is
    // skipped.
    return static_cast<float>(s.TimeScale > 0 ? s.FixedDeltaTime / s.TimeScale : s.FixedDeltaTime);
}
float Time::TimeScale() { return static_cast<float>(State().TimeScale); }
void Time::SetTimeScale(float scale) {
    // The negated comparison also catches NaN, which becomes 0.
    if (!(scale >= 0.0f)) {
        Log::Error("Time.timeScale cannot be negative");
        scale = 0.0f;
    }
    if (auto* s = Mutable()) s->TimeScale = scale;
}
std::int64_t Time::FrameCount() { return State().FrameCount; }
float Time::RealtimeSinceStartup() { return static_cast<float>(State().Realtime); }
double Time::RealtimeSinceStartupAsDouble() { return State().Realtime; }
float Time::MaximumDeltaTime() { return static_cast<float>(State().MaximumDeltaTime); }
void Time::SetMaximumDeltaTime(float seconds) {
    // Zero, negative or NaN input keeps the current limit, without a log.
    if (auto* s = Mutable()) s->MaximumDeltaTime = seconds > 0 ? seconds : s->MaximumDeltaTime;
}
bool Time::InFixedTimeStep() { return State().InFixedStep; }

}  // namespace quillon::platform
