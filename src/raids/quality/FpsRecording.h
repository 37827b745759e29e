#pragma once

#include <cstdint>
#include <vector>

namespace quillon {

// The frame rate over one raid fight: averages from the frame count, and the fastest
// MinFpsSampleSize frame-rate samples, kept in descending order.
class FpsRecording {
public:
    explicit FpsRecording(int minFpsSampleSize);

    // Samples the last frame's rate. A frame of no measurable duration gives no sample.
    void AddSnapShot();

    double AvgFPS() const;
    // The average of the largest tenth of the frames since the start (at most every sample held).
    float Min10Percentage() const;
    // The average of every sample held.
    float MinFPS() const;
    double ElapsedTime() const;
    int ElapsedFrames() const;
    const std::vector<float>& SnapShots() const { return snapshots; }

    double StartTime = 0;
    std::int64_t StartFrame = 0;
    int MinFpsSampleSize = 0;

private:
    std::vector<float> snapshots;
};

}  // namespace quillon
