#pragma once

#include <cstdint>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/math/MathTypes.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuildSettings.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class rcContext;
struct rcCompactHeightfield;
struct rcConfig;
struct dtCrowdAgent;

namespace quillon::platform {

class Engine;
class NavMeshAgent;

// The navigation of one engine: the baked mesh (Recast), queries on it (Detour) and the agents
// (a DetourCrowd stepped once per frame with the scaled frame time, after the routines).
class NavWorld {
public:
    static constexpr int INITIAL_CROWD_CAPACITY = 128;

    explicit NavWorld(Engine& engine);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // The running engine's navigation (made on first use); null without a running engine.
    static NavWorld* Current();

    // Bakes now from every enabled NavMeshSource in three steps (collect the sources, rasterise
    // them into walkable voxels, build the mesh and its query from those); true when the mesh has
    // polygons.
    bool Build(const NavMeshBuildSettings& settings);
    // Bakes when a source changed since the last bake (with the settings of an enabled
    // NavMeshSurface, else the defaults).
    void EnsureBuilt();
    void MarkDirty() { dirty_ = true; }
    void Clear();
    bool HasMesh() const { return navMesh_ != nullptr; }
    int PolygonCount() const { return polyCount_; }

    bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask);

    // One agent update of `dt` seconds (the frame hook calls it).
    void Update(float dt);

    // --- used by NavMeshAgent ---
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    bool RequestTarget(NavMeshAgent& agent, Vector3 target);
    void ResetTarget(NavMeshAgent& agent);
    bool WarpAgent(NavMeshAgent& agent, Vector3 position);
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
    dtCrowdAgent* EditableCrowdAgent(const NavMeshAgent& agent);
    std::size_t AgentCount() const { return agents_.size(); }

private:
    void FreeMesh();
    // The bake's last step: polygons of the walkable voxels, then the Detour mesh and query. Null
    // when it worked, else the step that failed; `empty` when nothing walkable was left.
    const char* BuildMesh(rcContext* ctx, const rcConfig& cfg, rcCompactHeightfield& field,
                          const NavMeshBuildSettings& settings, bool& empty);
    bool MakeCrowd(int capacity);
    void PlaceAgent(NavMeshAgent& agent, Vector3 position, bool warnWhenOff);
    void PlaceUnplaced();
    void Regrow(int capacity);
    void RemoveFromCrowd(NavMeshAgent& agent);
    void PushParams(NavMeshAgent& agent, dtCrowdAgent& ca);
    void WriteTransforms(float dt);

    Engine& engine_;
    DisposablePtr hook_;
    dtNavMesh* navMesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    int crowdCapacity_ = 0;
    int placedCount_ = 0;
    int polyCount_ = 0;
    float agentClimb_ = 0.4f;
    bool dirty_ = false;
    bool building_ = false;
    std::vector<NavMeshAgent*> agents_;
    // The last destination looked up on the mesh (cleared with the mesh).
    struct DestinationCache {
        bool Valid = false;
        bool Found = false;
        Vector3 From{0.0f};
        Vector3 Nearest{0.0f};
        std::uint64_t Ref = 0;
    } destinationCache_;
};

}  // namespace quillon::platform
