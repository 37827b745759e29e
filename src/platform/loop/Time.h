#pragma once

#include <cstdint>

namespace quillon::platform {

struct TimeState {
    double Time = 0.0;
    double DeltaTime = 0.0;
    double UnscaledTime = 0.0;
    double UnscaledDeltaTime = 0.0;
    double FixedDeltaTime = 0.02;
    double FixedTime = 0.0;
    double FixedAccumulator = 0.0;
    double TimeScale = 1.0;
    double MaximumDeltaTime = 1.0 / 3.0;
    double Realtime = 0.0;
    std::int64_t FrameCount = 0;
    bool InFixedStep = false;
};

namespace detail {
// The current engine's clocks (a zeroed state outside an engine); kept by Engine.
extern TimeState* g_currentTime;
extern TimeState g_noTime;
}  // namespace detail

// The running engine's clocks. Scaled time stops while the time scale is 0; unscaled and real
// time go on. Inside a fixed step, GetTime and DeltaTime read the fixed clock.
class Time {
public:
    static float GetTime() { return static_cast<float>(TimeAsDouble()); }
    static double TimeAsDouble() {
        const TimeState& s = *detail::g_currentTime;
        return s.InFixedStep ? s.FixedTime : s.Time;
    }
    static float DeltaTime() {
        const TimeState& s = *detail::g_currentTime;
        return static_cast<float>(s.InFixedStep ? s.FixedDeltaTime : s.DeltaTime);
    }
    static float UnscaledTime() { return static_cast<float>(detail::g_currentTime->UnscaledTime); }
    static double UnscaledTimeAsDouble() { return detail::g_currentTime->UnscaledTime; }
    static float UnscaledDeltaTime() { return static_cast<float>(detail::g_currentTime->UnscaledDeltaTime); }
    static float FixedDeltaTime() { return static_cast<float>(detail::g_currentTime->FixedDeltaTime); }
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime() { return static_cast<float>(detail::g_currentTime->FixedTime); }
    static float FixedUnscaledDeltaTime();
    static float TimeScale() { return static_cast<float>(detail::g_currentTime->TimeScale); }
    // Negative values are refused with an error and read as 0.
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount() { return detail::g_currentTime->FrameCount; }
    static float RealtimeSinceStartup() { return static_cast<float>(detail::g_currentTime->Realtime); }
    static double RealtimeSinceStartupAsDouble() { return detail::g_currentTime->Realtime; }
    static float MaximumDeltaTime() { return static_cast<float>(detail::g_currentTime->MaximumDeltaTime); }
    static void SetMaximumDeltaTime(float seconds);
    static bool InFixedTimeStep() { return detail::g_currentTime->InFixedStep; }
};

}  // namespace quillon::platform
