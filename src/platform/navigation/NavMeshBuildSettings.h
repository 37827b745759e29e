#pragma once

namespace quillon::platform {

// How the navigation mesh is baked, in world units and degrees.
struct NavMeshBuildSettings {
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    float AgentClimb = 0.4f;
    float AgentSlope = 45.0f;
    float VoxelSize = 0.1666667f;  // horizontal cell of the voxel grid
    float VoxelHeight = 0.1f;
    // The voxel grid never exceeds this many cells on a side; larger worlds get coarser cells.
    int MaxGridSide = 2000;
};

}  // namespace quillon::platform
