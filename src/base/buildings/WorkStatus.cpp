/*
 * Computes production purely from the wall clock: nothing is accumulated, and each query scales
 * the time passed since Start.
 */
#include "base/buildings/WorkStatus.h"

#include <algorithm>
#include <cmath>

namespace quillon {

using platform::DateTime;
using platform::TimeSpan;

WorkStatus::WorkStatus(float tick, float amount, float minCollectThreshold, float capacity, ResourceModel* resource)
    : WorkStatus(TimeSpan::Zero(), tick, amount, minCollectThreshold, capacity, resource) {}

// Moving Start back makes Elapsed continue from the progress: 30 s with Tick 10 and Amount 2 reads
// as 6 at once, if Capacity allows.
WorkStatus::WorkStatus(TimeSpan progress, float tick, float amount, float minCollectThreshold, float capacity,
                       ResourceModel* resource)
    : Start(DateTime::Now() - progress),
      Tick(tick),
      Amount(amount),
      MinCollectThreshold(minCollectThreshold),
      Capacity(capacity),
      Resource(resource) {}

TimeSpan WorkStatus::Elapsed() const { return DateTime::Now() - Start; }

float WorkStatus::AmountToCollect() const {
    const float produced = static_cast<float>(Elapsed().TotalSeconds()) / Tick * Amount;
    // A zero speed gives an infinite tick (nothing produced); 0/0 and the like read as nothing.
    if (std::isnan(produced)) return 0.0f;
    // A Start in the future gives a negative amount, which reads as 0. The inner max keeps the
    // upper bound from dropping below the lower one, as std::clamp requires.
    return std::clamp(produced, 0.0f, std::max(Capacity, 0.0f));
}

}  // namespace quillon
