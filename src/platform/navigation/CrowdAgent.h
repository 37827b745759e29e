#pragma once

#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourPathCorridor.h>

#include "platform/navigation/CrowdAgentParams.h"
#include "platform/navigation/CrowdTargetState.h"

namespace quillon::platform {

// One agent of an AgentCrowd: where it is, how it moves and the path it follows. Positions and
// velocities are x, y, z triples on the navigation mesh.
struct CrowdAgent {
    static constexpr int MAX_NEIGHBOURS = 6;
    static constexpr int MAX_CORNERS = 4;

    bool Active = false;
    CrowdAgentParams Params;

    float Pos[3] = {0, 0, 0};
    float Vel[3] = {0, 0, 0};
    float DesiredVel[3] = {0, 0, 0};  // where steering wants to go, before avoidance
    float NewVel[3] = {0, 0, 0};      // after avoidance, before the acceleration limit
    float DesiredSpeed = 0;
    // The speed allowed this update: the top speed less stopping and braking.
    float Speed = 0;

    dtPathCorridor Corridor;
    dtLocalBoundary Boundary;
    float TopologyOptTime = 0;

    struct Neighbour {
        int Index;
        float DistSqr;
    };
    Neighbour Neighbours[MAX_NEIGHBOURS];
    int NeighbourCount = 0;

    // The next corners of the straightened path (DT_STRAIGHTPATH_END flags the path's end).
    float CornerVerts[MAX_CORNERS * 3];
    unsigned char CornerFlags[MAX_CORNERS];
    dtPolyRef CornerPolys[MAX_CORNERS];
    int CornerCount = 0;

    CrowdTargetState TargetState = CrowdTargetState::None;
    dtPolyRef TargetRef = 0;
    float TargetPos[3] = {0, 0, 0};
    float TargetReplanTime = 0;
    // The path ends short of the target (it cannot be reached).
    bool Partial = false;

    // Along the known corners to the end of the path; when the end lies beyond them, a straight line
    // from the last one to the target (which never overstates the distance).
    float DistanceToEnd() const;
    // The top speed less what stopping at the stopping distance asks for.
    float AllowedSpeed() const;
};

}  // namespace quillon::platform
