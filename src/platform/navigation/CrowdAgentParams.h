#pragma once

namespace quillon::platform {

// How an agent of the crowd moves: its size, limits and which steering it uses.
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
    float SeparationWeight = 2.0f;
    bool AnticipateTurns = true;
    bool OptimizeVisibility = true;
    bool OptimizeTopology = true;
    bool ObstacleAvoidance = true;
    bool Separation = true;

    bool operator==(const CrowdAgentParams&) const = default;
};

}  // namespace quillon::platform
