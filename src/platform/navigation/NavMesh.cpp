/*
 * Passes mesh point queries to the current NavWorld, and answers them as a logged miss when there
 * is none.
 */
#include "platform/navigation/NavMesh.h"

#include <limits>

#include "platform/log/Log.h"
#include "platform/navigation/NavWorld.h"

namespace quillon::platform {

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    NavWorld* world = NavWorld::Current();
    if (!world) {
        // Clears whatever the caller's hit held, so Hit is false and only the infinite position
        // marks the miss.
        hit = NavMeshHit{};
        hit.Position = Vector3(std::numeric_limits<float>::infinity());
        Log::Error("NavMesh: no running engine");
        return false;
    }
    return world->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

}  // namespace quillon::platform
