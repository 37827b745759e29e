#pragma once

#include <cstdint>

namespace quillon::platform {

// The running engine's clocks. Scaled time stops while the time scale is 0; unscaled and real
// time go on. Inside a fixed step, GetTime and DeltaTime read the fixed clock.
class Time {
public:
    static float GetTime();
    static double TimeAsDouble();
    static float DeltaTime();
    static float UnscaledTime();
    static double UnscaledTimeAsDouble();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime();
    static float FixedUnscaledDeltaTime();
    static float TimeScale();
    // Negative values are refused with an error and read as 0.
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool InFixedTimeStep();
};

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

}  // namespace quillon::platform
