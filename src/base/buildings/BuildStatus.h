#pragma once

#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace quillon {

// A construction timer on the local wall clock.
struct BuildStatus {
    platform::TimeSpan BuildTime;
    platform::DateTime Start;

    BuildStatus() = default;
    // Starting now.
    explicit BuildStatus(platform::TimeSpan buildTime);
    // Back-dated by the progress already made, at most by the whole build time.
    BuildStatus(platform::TimeSpan buildTime, platform::TimeSpan progress);

    platform::DateTime End() const { return Start + BuildTime; }
    platform::TimeSpan Elapsed() const;
    // Negative once the time is over.
    platform::TimeSpan Remaining() const { return (End() - Start) - Elapsed(); }
    bool Ready() const { return Elapsed() > BuildTime; }

    std::string ToString() const;
};

}  // namespace quillon
