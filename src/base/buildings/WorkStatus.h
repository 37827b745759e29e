#pragma once

#include "core/model/ResourceModel.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace quillon {

// A miner's production state: from Start on the local wall clock, Amount per Tick seconds, up to
// Capacity.
struct WorkStatus {
    platform::DateTime Start;
    float Tick = 1.0f;
    float Amount = 0.0f;
    float MinCollectThreshold = 0.1f;
    float Capacity = 0.0f;
    ResourceModel* Resource = nullptr;

    WorkStatus() = default;
    // Starting now.
    WorkStatus(float tick, float amount, float minCollectThreshold, float capacity, ResourceModel* resource);
    // Back-dated by `progress` (not capped: the capacity caps the amount).
    WorkStatus(platform::TimeSpan progress, float tick, float amount, float minCollectThreshold, float capacity,
               ResourceModel* resource);

    platform::TimeSpan Elapsed() const;
    // Elapsed seconds / Tick x Amount, within [0, Capacity]; 0 when nothing can be produced.
    float AmountToCollect() const;
    bool IsReadyForCollection() const { return AmountToCollect() > MinCollectThreshold * Capacity; }
};

}  // namespace quillon
