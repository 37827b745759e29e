#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/math/MathTypes.h"
#include "platform/navigation/CrowdAgentParams.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class rcContext;
struct rcCompactHeightfield;
struct rcConfig;

namespace quillon::platform {

class AgentCrowd;
class Engine;
class NavMeshAgent;
struct CrowdAgent;

// The navigation of one engine: the baked mesh (Recast), queries on it (Detour) and the agents
// (an AgentCrowd stepped once per frame with the scaled frame time, after the routines).
class NavWorld {
public:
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
    // Helper threads for the agent update; -1 (the default) picks them for this machine. Agents move
    // the same whatever the number.
    void SetThreads(int threads);

    // --- used by NavMeshAgent ---
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    bool RequestTarget(NavMeshAgent& agent, Vector3 target);
    void ResetTarget(NavMeshAgent& agent);
    bool WarpAgent(NavMeshAgent& agent, Vector3 position);
    const CrowdAgent* Agent(const NavMeshAgent& agent) const;
    CrowdAgent* EditableAgent(const NavMeshAgent& agent);
    std::size_t AgentCount() const { return agents_.size(); }

private:
    void FreeMesh();
    // The bake's last step: polygons of the walkable voxels, then the Detour mesh and query. Null
    // when it worked, else the step that failed; `empty` when nothing walkable was left.
    const char* BuildMesh(rcContext* ctx, const rcConfig& cfg, rcCompactHeightfield& field,
                          const NavMeshBuildSettings& settings, bool& empty);
    bool MakeCrowd();
    void PlaceAgent(NavMeshAgent& agent, Vector3 position, bool warnWhenOff);
    void PlaceUnplaced();
    void RemoveFromCrowd(NavMeshAgent& agent);
    static CrowdAgentParams ParamsOf(const NavMeshAgent& agent);
    void WriteTransforms(float dt);

    Engine& engine_;
    DisposablePtr hook_;
    dtNavMesh* navMesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<AgentCrowd> crowd_;
    int threads_ = -1;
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
