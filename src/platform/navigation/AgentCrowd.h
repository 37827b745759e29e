#pragma once

#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include "platform/navigation/CrowdAgent.h"

namespace quillon::platform {

class WorkerPool;

// Agents walking over one navigation mesh: each update finds paths for new destinations, steers every
// agent along its path, around its neighbours and the walls near it, and keeps agents from overlapping.
// The per-agent steps of an update are shared out over a WorkerPool; each of them reads only what the
// step before it wrote, so the result is the same on any number of threads.
class AgentCrowd {
public:
    AgentCrowd();
    ~AgentCrowd();
    AgentCrowd(const AgentCrowd&) = delete;
    AgentCrowd& operator=(const AgentCrowd&) = delete;

    // Ready for agents on `mesh`, which must outlive the crowd and not change under it (a new bake
    // makes a new crowd); avoidance samples velocities as `avoidance` says.
    bool Init(const dtNavMesh* mesh, const dtObstacleAvoidanceParams& avoidance);
    // Helper threads for the per-agent steps (0: all on the calling thread).
    bool SetThreads(int threads);

    // A new agent at `pos`, on the polygon `ref`; its index, or -1.
    int AddAgent(const float* pos, dtPolyRef ref, const CrowdAgentParams& params);
    void RemoveAgent(int index);
    const CrowdAgent* Agent(int index) const;
    CrowdAgent* EditableAgent(int index);

    // Taken up at the start of the next update.
    void SetParams(int index, const CrowdAgentParams& params);
    // A path to `pos` on `ref` is found at the next update.
    bool RequestMoveTarget(int index, dtPolyRef ref, const float* pos);
    bool ResetMoveTarget(int index);

    const dtQueryFilter& Filter() const { return filter_; }

    // Gets the helper threads up for an update that follows shortly.
    void WakeThreads();
    void Update(float dt);

    // Where the agent stood and how it moved after the last update (read from a compact copy, cheaper
    // to walk for every agent than the agents themselves).
    struct Placement {
        float Pos[3];
        float Vel[3];
    };
    const Placement& PlacementOf(int index) const { return placements_[static_cast<std::size_t>(index)]; }

private:
    struct Lane;
    template <class Body>
    void ForEachActive(const Body& body);
    void CheckPath(CrowdAgent& ag, float dt);
    void FindPath(CrowdAgent& ag, Lane& lane);
    void OptimizeTopology();
    void BuildGrid();
    void FindNeighbours(int index, CrowdAgent& ag) const;
    void Steer(CrowdAgent& ag, dtNavMeshQuery& query);
    void Avoid(CrowdAgent& ag, dtObstacleAvoidanceQuery& avoidance) const;
    void Integrate(CrowdAgent& ag, float dt) const;
    void ResolveCollisions();

    struct Lane {
        std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> Query{nullptr, nullptr};
        std::unique_ptr<dtObstacleAvoidanceQuery, void (*)(dtObstacleAvoidanceQuery*)> Avoidance{nullptr, nullptr};
        std::vector<dtPolyRef> Path;
    };

    const dtNavMesh* mesh_ = nullptr;
    dtQueryFilter filter_;
    dtObstacleAvoidanceParams avoidance_{};
    std::vector<std::unique_ptr<CrowdAgent>> agents_;  // by index; inactive ones are free
    std::vector<int> free_;
    std::vector<CrowdAgentParams> wanted_;  // by index: parameters for the next update
    std::vector<Placement> placements_;     // by index
    std::vector<int> active_;  // the active agents of this update, in index order
    std::vector<Lane> lanes_;
    std::unique_ptr<WorkerPool> pool_;

    // The active agents by grid cell for the neighbour search, remade each update.
    struct Grid {
        struct Entry {
            int Agent;
            float Pos[3];
            float Height;
        };
        float Cell = 1.0f;
        float MinX = 0, MinZ = 0;
        int Columns = 0, Rows = 0;
        std::vector<int> Start;  // per cell (row by row) into Entries, one past the end last
        std::vector<int> Fill;
        std::vector<Entry> Entries;
        int ClampedColumn(float x) const;
        int ClampedRow(float z) const;
    } grid_;
    // Per active slot: how each agent stood and wanted to move at the end of steering, and its
    // neighbours' slots: what the others avoid and the collision rounds read.
    struct Moving {
        float Pos[3], Vel[3], DesiredVel[3];
        float Radius;
        int NeighbourCount;
        int NeighbourSlots[CrowdAgent::MAX_NEIGHBOURS];
    };
    std::vector<Moving> moving_;
    std::vector<float> collideA_, collideB_;  // positions during the collision rounds, by active slot
    std::vector<int> slotOf_;                 // active slot by agent index
};

}  // namespace quillon::platform
