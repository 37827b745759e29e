#pragma once

namespace quillon::platform {

// Where an agent of the crowd stands with its destination.
enum class CrowdTargetState : unsigned char {
    None,        // no destination
    Requesting,  // a destination waits for the next update to get its path
    Valid,       // following a path
    Failed,      // no path could be found
};

}  // namespace quillon::platform
