#pragma once

namespace quillon::platform {

// How an agent of the crowd moves: its size, its limits and whether it steers round others.
struct CrowdAgentParams {
    float Radius = 0.5f;
    float Height = 2.0f;
    float MaxAcceleration = 8.0f;
    float MaxSpeed = 3.5f;
    // Slows down so as to stop this far from the end of the path (braking on the way when AutoBraking).
    float StoppingDistance = 0.0f;
    bool AutoBraking = true;
    // Holds still, keeping its path.
    bool Stopped = false;
    // Neighbours and walls this close are steered around.
    float CollisionQueryRange = 3.0f;
    // How far ahead the path is shortened along straight lines of sight.
    float PathOptimizationRange = 15.0f;
    // Keeps apart from the neighbours and picks a velocity clear of them and the walls.
    bool ObstacleAvoidance = true;
};

}  // namespace quillon::platform
