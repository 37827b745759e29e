#include "platform/loop/Time.h"

#include <cmath>

#include "platform/log/Log.h"

namespace quillon::platform {

namespace detail {
TimeState g_noTime;
TimeState* g_currentTime = &g_noTime;
}  // namespace detail

namespace {
// Setting a clock outside an engine changes nothing.
TimeState* Mutable() { return detail::g_currentTime == &detail::g_noTime ? nullptr : detail::g_currentTime; }
}  // namespace

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Error("Time.fixedDeltaTime must be positive; the fixed step stays as it was. Pass a step of more than 0 s");
        return;
    }
    if (auto* s = Mutable()) s->FixedDeltaTime = seconds;
}

float Time::FixedUnscaledDeltaTime() {
    const auto& s = *detail::g_currentTime;
    return static_cast<float>(s.TimeScale > 0 ? s.FixedDeltaTime / s.TimeScale : s.FixedDeltaTime);
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        // An endless scale would hand the fixed steps an endless backlog; keep the current one.
        Log::Error("Time.timeScale must be a finite number; the time scale stays as it was. Pass a finite scale (0 pauses)");
        return;
    }
    if (scale < 0.0f) {
        Log::Error("Time.timeScale cannot be negative; the time scale becomes 0 (paused). Pass 0 or more");
        scale = 0.0f;
    }
    if (auto* s = Mutable()) s->TimeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (auto* s = Mutable(); s && seconds > 0) s->MaximumDeltaTime = seconds;
}

}  // namespace quillon::platform
