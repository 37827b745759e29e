#pragma once

#include "platform/math/MathTypes.h"

namespace quillon::platform {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshHit {
    Vector3 Position{0.0f};
    Vector3 Normal{0.0f};
    float Distance = 0.0f;
    int Mask = 0;
    bool Hit = false;
};

// Queries of the running engine's navigation mesh. Area masks: bit n stands for area n; every
// baked polygon is area 0 ("Walkable").
class NavMesh {
public:
    static constexpr int ALL_AREAS = -1;
    static constexpr int WALKABLE_AREA = 0;

    // The mesh point nearest to `sourcePosition` within `maxDistance`; false (and the hit's position
    // infinite) when there is none.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
};

}  // namespace quillon::platform
