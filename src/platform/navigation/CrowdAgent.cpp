/*
 * Turns an agent's corners, target and limits into the distance left and the speed allowed, the
 * second resting on the first.
 */
#include "platform/navigation/CrowdAgent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace quillon::platform {

float CrowdAgent::DistanceToEnd() const {
    const float* prev = Pos;
    float d = 0;
    for (int i = 0; i < CornerCount; ++i) {
        const float* c = &CornerVerts[i * 3];
        d += dtVdist(c, prev);
        prev = c;
        // The flagged corner is the path's end, which for a partial path lies short of TargetPos,
        // so no leg to the target is added.
        if (CornerFlags[i] & DT_STRAIGHTPATH_END) return d;
    }
    return d + dtVdist(TargetPos, prev);
}

float CrowdAgent::AllowedSpeed() const {
    const float speed = std::max(Params.MaxSpeed, 0.0f);
    if (Params.Stopped) return 0;
    if (TargetState != CrowdTargetState::Valid) return speed;
    // Stop at the stopping distance, braking so as to arrive there rather than overshoot.
    const float left = DistanceToEnd() - Params.StoppingDistance;
    if (left <= 0) return 0;
    if (!Params.AutoBraking) return speed;
    // From v² = 2·a·d: with acceleration 8, 0.25 left allows a speed of 2, while 1 left gives 4,
    // cut to a MaxSpeed of 3.5.
    return std::min(speed, std::sqrt(2.0f * std::max(Params.MaxAcceleration, 0.01f) * left));
}

}  // namespace quillon::platform
