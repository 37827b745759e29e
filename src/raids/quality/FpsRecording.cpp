/*
 * Holds frame-rate samples in descending order and works out averages over the span since
 * construction. The constructor fixes the starting time and frame, so the object must be built
 * when the measured span begins. AddSnapShot fills the list, which the two sample averages read,
 * while AvgFPS needs only the clock and frame counter.
 */
#include "raids/quality/FpsRecording.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "platform/loop/Time.h"

namespace quillon {

using platform::Time;

FpsRecording::FpsRecording(int minFpsSampleSize)
    : StartTime(Time::UnscaledTimeAsDouble()), StartFrame(Time::FrameCount()), MinFpsSampleSize(std::max(0, minFpsSampleSize)) {
    snapshots.reserve(static_cast<std::size_t>(MinFpsSampleSize));
}

void FpsRecording::AddSnapShot() {
    const float duration = Time::UnscaledDeltaTime();
    if (!(duration > 0)) return;  // an infinite rate would stand at the top of every average
    const float sample = 1.0f / duration;
    if (snapshots.size() < static_cast<std::size_t>(MinFpsSampleSize)) {
        snapshots.push_back(sample);
    } else if (!snapshots.empty() && sample > snapshots.front()) {
        snapshots.front() = sample;
    } else {
        return;
    }
    // Min10Percentage sums a prefix of the list and so relies on this order; the branch that
    // changed nothing has already returned.
    std::sort(snapshots.begin(), snapshots.end(), std::greater<float>());
}

double FpsRecording::ElapsedTime() const { return Time::UnscaledTimeAsDouble() - StartTime; }

int FpsRecording::ElapsedFrames() const { return static_cast<int>(Time::FrameCount() - StartFrame); }

double FpsRecording::AvgFPS() const { return static_cast<double>(ElapsedFrames()) / ElapsedTime(); }

// With 25 elapsed frames, 2.5 rounds to 2 and the two largest samples are averaged. Up to 5 frames
// round to 0, which returns 0 instead of dividing by zero.
float FpsRecording::Min10Percentage() const {
    const double tenth = std::nearbyint(static_cast<double>(ElapsedFrames()) * 0.1);  // halves to even
    const auto n = std::min(static_cast<std::size_t>(std::max(0.0, tenth)), snapshots.size());
    if (n == 0) return 0;
    return std::accumulate(snapshots.begin(), snapshots.begin() + static_cast<std::ptrdiff_t>(n), 0.0f) /
           static_cast<float>(n);
}

float FpsRecording::MinFPS() const {
    if (snapshots.empty()) return 0;
    return std::accumulate(snapshots.begin(), snapshots.end(), 0.0f) / static_cast<float>(snapshots.size());
}

}  // namespace quillon
