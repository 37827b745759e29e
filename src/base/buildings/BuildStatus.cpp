/*
 * Measures construction from a stored start time and the current clock, so the timer needs no
 * ticking.
 */
#include "base/buildings/BuildStatus.h"

namespace quillon {

using platform::DateTime;
using platform::TimeSpan;

BuildStatus::BuildStatus(TimeSpan buildTime) : BuildTime(buildTime), Start(DateTime::Now()) {}

// A 10-minute build with 4 minutes of progress starts 4 minutes ago and has 6 left; progress of 15
// is capped at 10.
BuildStatus::BuildStatus(TimeSpan buildTime, TimeSpan progress)
    : BuildTime(buildTime), Start(DateTime::Now() - (progress > buildTime ? buildTime : progress)) {}

TimeSpan BuildStatus::Elapsed() const { return DateTime::Now() - Start; }

std::string BuildStatus::ToString() const {
    return "\r\nBuildTime: " + BuildTime.ToString() + "\r\nStart: " + Start.ToString() + "\r\nEnd: " + End().ToString() +
           "\r\nElapsed: " + Elapsed().ToString() + "\r\nRemaining: " + Remaining().ToString() +
           "\r\nReady: " + (Ready() ? "True" : "False");
}

}  // namespace quillon
