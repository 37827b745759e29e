#include "platform/navigation/AgentCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/loop/WorkerPool.h"

namespace quillon::platform {

namespace {

constexpr int MAX_PATH = 256;
constexpr int QUERY_NODES = 4096;
constexpr int MAX_AVOID_CIRCLES = CrowdAgent::MAX_NEIGHBOURS;
constexpr int MAX_AVOID_SEGMENTS = 8;
// A path this short that ends short of its target is looked for again.
constexpr int CHECK_LOOKAHEAD = 10;
// A path that ends short of its target is looked for again this often (seconds).
constexpr float TARGET_REPLAN_DELAY = 1.0f;
// A path is straightened by a local search once it is this old (seconds), one agent per update.
constexpr float TOPOLOGY_OPT_TIME = 0.5f;
constexpr float SEPARATION_WEIGHT = 2.0f;
constexpr int COLLISION_ITERATIONS = 4;
constexpr float COLLISION_RESOLVE_FACTOR = 0.7f;
// Smaller crowds are updated on the calling thread alone; larger ones in pieces of at least
// MIN_GRAIN agents, two per lane.
constexpr int PARALLEL_FROM = 32;
constexpr int MIN_GRAIN = 4;

void FreeQuery(dtNavMeshQuery* q) { dtFreeNavMeshQuery(q); }
void FreeAvoidance(dtObstacleAvoidanceQuery* q) { dtFreeObstacleAvoidanceQuery(q); }

float DistanceToGoal(const CrowdAgent& ag, float range) {
    if (ag.CornerCount == 0) return range;
    const bool end = (ag.CornerFlags[ag.CornerCount - 1] & DT_STRAIGHTPATH_END) != 0;
    if (end) return std::min(dtVdist2D(ag.Pos, &ag.CornerVerts[(ag.CornerCount - 1) * 3]), range);
    return range;
}

// Towards the first corner, bent towards the second so that the agent starts turning before it.
void SmoothSteerDirection(const CrowdAgent& ag, float* dir) {
    if (ag.CornerCount == 0) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.CornerVerts[0];
    const float* p1 = &ag.CornerVerts[std::min(1, ag.CornerCount - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag.Pos);
    dtVsub(dir1, p1, ag.Pos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

}  // namespace

AgentCrowd::AgentCrowd() = default;
AgentCrowd::~AgentCrowd() = default;

bool AgentCrowd::Init(const dtNavMesh* mesh, const dtObstacleAvoidanceParams& avoidance) {
    mesh_ = mesh;
    avoidance_ = avoidance;
    filter_.setIncludeFlags(0xffff);
    return SetThreads(0);
}

bool AgentCrowd::SetThreads(int threads) {
    pool_.reset();
    lanes_.clear();
    if (!mesh_) return false;
    threads = std::max(threads, 0);
    lanes_.resize(static_cast<std::size_t>(threads) + 1);
    for (Lane& lane : lanes_) {
        lane.Query = {dtAllocNavMeshQuery(), FreeQuery};
        lane.Avoidance = {dtAllocObstacleAvoidanceQuery(), FreeAvoidance};
        if (!lane.Query || dtStatusFailed(lane.Query->init(mesh_, QUERY_NODES)) || !lane.Avoidance ||
            !lane.Avoidance->init(MAX_AVOID_CIRCLES, MAX_AVOID_SEGMENTS)) {
            lanes_.clear();
            return false;
        }
        lane.Path.resize(MAX_PATH);
    }
    if (threads > 0) pool_ = std::make_unique<WorkerPool>(threads);
    return true;
}

int AgentCrowd::AddAgent(const float* pos, dtPolyRef ref, const CrowdAgentParams& params) {
    if (lanes_.empty() || !ref) return -1;
    int index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        auto agent = std::make_unique<CrowdAgent>();
        if (!agent->Corridor.init(MAX_PATH)) return -1;
        index = static_cast<int>(agents_.size());
        agents_.push_back(std::move(agent));
        wanted_.emplace_back();
        placements_.emplace_back();
    }
    wanted_[static_cast<std::size_t>(index)] = params;
    Placement& placement = placements_[static_cast<std::size_t>(index)];
    dtVcopy(placement.Pos, pos);
    dtVset(placement.Vel, 0, 0, 0);
    CrowdAgent& ag = *agents_[static_cast<std::size_t>(index)];
    ag.Params = params;
    ag.Corridor.reset(ref, pos);
    ag.Boundary.reset();
    ag.Partial = false;
    ag.TopologyOptTime = 0;
    ag.TargetReplanTime = 0;
    ag.NeighbourCount = 0;
    ag.CornerCount = 0;
    dtVset(ag.Vel, 0, 0, 0);
    dtVset(ag.DesiredVel, 0, 0, 0);
    dtVset(ag.NewVel, 0, 0, 0);
    dtVcopy(ag.Pos, pos);
    ag.DesiredSpeed = 0;
    ag.TargetState = CrowdTargetState::None;
    ag.TargetRef = 0;
    dtVset(ag.TargetPos, 0, 0, 0);
    ag.Active = true;
    return index;
}

void AgentCrowd::RemoveAgent(int index) {
    if (CrowdAgent* ag = EditableAgent(index)) {
        ag->Active = false;
        free_.push_back(index);
    }
}

const CrowdAgent* AgentCrowd::Agent(int index) const {
    if (index < 0 || index >= static_cast<int>(agents_.size())) return nullptr;
    const CrowdAgent* ag = agents_[static_cast<std::size_t>(index)].get();
    return ag->Active ? ag : nullptr;
}

CrowdAgent* AgentCrowd::EditableAgent(int index) { return const_cast<CrowdAgent*>(Agent(index)); }

void AgentCrowd::SetParams(int index, const CrowdAgentParams& params) {
    if (Agent(index)) wanted_[static_cast<std::size_t>(index)] = params;
}

bool AgentCrowd::RequestMoveTarget(int index, dtPolyRef ref, const float* pos) {
    CrowdAgent* ag = EditableAgent(index);
    if (!ag || !ref) return false;
    ag->TargetRef = ref;
    dtVcopy(ag->TargetPos, pos);
    ag->TargetState = CrowdTargetState::Requesting;
    return true;
}

bool AgentCrowd::ResetMoveTarget(int index) {
    CrowdAgent* ag = EditableAgent(index);
    if (!ag) return false;
    ag->TargetRef = 0;
    dtVset(ag->TargetPos, 0, 0, 0);
    dtVset(ag->DesiredVel, 0, 0, 0);
    ag->TargetState = CrowdTargetState::None;
    return true;
}

void AgentCrowd::WakeThreads() {
    if (pool_ && agents_.size() - free_.size() >= PARALLEL_FROM) pool_->Wake();
}

template <class Body>
void AgentCrowd::ForEachActive(const Body& body) {
    const int count = static_cast<int>(active_.size());
    const int lanes = static_cast<int>(lanes_.size());
    const std::function<void(int, int, int)> piece = [&](int begin, int end, int lane) {
        for (int i = begin; i < end; ++i) {
            const int index = active_[static_cast<std::size_t>(i)];
            body(index, *agents_[static_cast<std::size_t>(index)], lanes_[static_cast<std::size_t>(lane)]);
        }
    };
    if (!pool_ || count < PARALLEL_FROM) {
        piece(0, count, 0);
        return;
    }
    // Two pieces per lane: each lane keeps the same agents from step to step.
    pool_->For(count, std::max(MIN_GRAIN, (count + 2 * lanes - 1) / (2 * lanes)), piece);
}

void AgentCrowd::Update(float dt) {
    if (lanes_.empty()) return;
    active_.clear();
    slotOf_.resize(agents_.size());
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (!agents_[i]->Active) continue;
        slotOf_[i] = static_cast<int>(active_.size());
        active_.push_back(static_cast<int>(i));
    }
    const std::size_t n = active_.size();
    moving_.resize(n);
    collideA_.resize(n * 3);
    // Paths: check the ones followed, find the ones asked for.
    ForEachActive([&](int index, CrowdAgent& ag, Lane& lane) {
        ag.Params = wanted_[static_cast<std::size_t>(index)];
        ag.Speed = ag.AllowedSpeed();
        CheckPath(ag, dt);
        if (ag.TargetState == CrowdTargetState::Requesting) FindPath(ag, lane);
        if (ag.TargetState == CrowdTargetState::Valid) ag.TopologyOptTime += dt;
    });
    OptimizeTopology();
    if (active_.empty()) return;

    BuildGrid();
    // Walls and neighbours, the next corners and the wanted velocity.
    ForEachActive([&](int index, CrowdAgent& ag, Lane& lane) {
        const float updateThr = ag.Params.CollisionQueryRange * 0.25f;
        if (dtVdist2DSqr(ag.Pos, ag.Boundary.getCenter()) > dtSqr(updateThr)) {
            ag.Boundary.update(ag.Corridor.getFirstPoly(), ag.Pos, ag.Params.CollisionQueryRange, lane.Query.get(),
                               &filter_);
        }
        FindNeighbours(index, ag);
        Steer(ag, *lane.Query);
        Moving& m = moving_[static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(index)])];
        dtVcopy(m.Pos, ag.Pos);
        dtVcopy(m.Vel, ag.Vel);
        dtVcopy(m.DesiredVel, ag.DesiredVel);
        m.Radius = ag.Params.Radius;
        m.NeighbourCount = ag.NeighbourCount;
        for (int j = 0; j < ag.NeighbourCount; ++j) {
            m.NeighbourSlots[j] = slotOf_[static_cast<std::size_t>(ag.Neighbours[j].Index)];
        }
    });
    // Velocities that keep clear of the neighbours and the walls (as the neighbours stood and wanted to
    // go before anyone moved), and the move they make.
    ForEachActive([&](int index, CrowdAgent& ag, Lane& lane) {
        Avoid(ag, *lane.Avoidance);
        Integrate(ag, dt);
        dtVcopy(&collideA_[static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(index)]) * 3], ag.Pos);
    });
    ResolveCollisions();
    // Back onto the mesh along the corridor.
    ForEachActive([&](int index, CrowdAgent& ag, Lane& lane) {
        dtVcopy(ag.Pos, &collideA_[static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(index)]) * 3]);
        ag.Corridor.movePosition(ag.Pos, lane.Query.get(), &filter_);
        dtVcopy(ag.Pos, ag.Corridor.getPos());
        if (ag.TargetState == CrowdTargetState::None) {
            ag.Corridor.reset(ag.Corridor.getFirstPoly(), ag.Pos);
            ag.Partial = false;
        }
        Placement& placement = placements_[static_cast<std::size_t>(index)];
        dtVcopy(placement.Pos, ag.Pos);
        dtVcopy(placement.Vel, ag.Vel);
    });
}

void AgentCrowd::CheckPath(CrowdAgent& ag, float dt) {
    // The mesh never changes under a crowd (a new bake makes a new crowd), so paths stay valid; a path
    // that ends short of the target is looked for again now and then, in case the way has opened.
    ag.TargetReplanTime += dt;
    if (ag.TargetState == CrowdTargetState::Valid && ag.TargetReplanTime > TARGET_REPLAN_DELAY &&
        ag.Corridor.getPathCount() < CHECK_LOOKAHEAD && ag.Corridor.getLastPoly() != ag.TargetRef) {
        ag.TargetState = CrowdTargetState::Requesting;
    }
}

void AgentCrowd::FindPath(CrowdAgent& ag, Lane& lane) {
    const dtPolyRef start = ag.Corridor.getFirstPoly();
    dtPolyRef* path = lane.Path.data();
    int count = 0;
    const dtStatus status =
        lane.Query->findPath(start, ag.TargetRef, ag.Pos, ag.TargetPos, &filter_, path, &count, MAX_PATH);
    float end[3];
    bool found = !dtStatusFailed(status) && count > 0;
    if (found && path[count - 1] != ag.TargetRef) {
        // The target cannot be reached: the path ends at the nearest point of its last polygon.
        found = !dtStatusFailed(lane.Query->closestPointOnPoly(path[count - 1], ag.TargetPos, end, nullptr));
    } else if (found) {
        dtVcopy(end, ag.TargetPos);
    }
    ag.Boundary.reset();
    if (!found) {
        ag.Corridor.reset(start, ag.Pos);
        ag.Partial = false;
        ag.TargetState = CrowdTargetState::Failed;
        return;
    }
    ag.Corridor.setCorridor(end, path, count);
    ag.Partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[count - 1] != ag.TargetRef;
    ag.TargetState = CrowdTargetState::Valid;
    ag.TargetReplanTime = 0;
}

void AgentCrowd::OptimizeTopology() {
    CrowdAgent* oldest = nullptr;
    for (int index : active_) {
        CrowdAgent& ag = *agents_[static_cast<std::size_t>(index)];
        if (ag.TargetState != CrowdTargetState::Valid) continue;
        if (ag.TopologyOptTime >= TOPOLOGY_OPT_TIME && (!oldest || ag.TopologyOptTime > oldest->TopologyOptTime)) {
            oldest = &ag;
        }
    }
    if (!oldest) return;
    oldest->Corridor.optimizePathTopology(lanes_[0].Query.get(), &filter_);
    oldest->TopologyOptTime = 0;
}

void AgentCrowd::BuildGrid() {
    // A grid over the agents' bounds with cells half as wide as the widest query range; a query reads
    // a few short runs of cells, each run lying side by side in memory.
    float range = 0.1f;
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    for (int index : active_) {
        const CrowdAgent& ag = *agents_[static_cast<std::size_t>(index)];
        range = std::max(range, ag.Params.CollisionQueryRange);
        if (!std::isfinite(ag.Pos[0]) || !std::isfinite(ag.Pos[2])) continue;
        minX = std::min(minX, ag.Pos[0]);
        maxX = std::max(maxX, ag.Pos[0]);
        minZ = std::min(minZ, ag.Pos[2]);
        maxZ = std::max(maxZ, ag.Pos[2]);
    }
    // Agents spread far apart get wider cells rather than a huge grid.
    const double cellLimit = std::max<double>(4096.0, 8.0 * static_cast<double>(active_.size()));
    if (!(minX <= maxX)) minX = maxX = minZ = maxZ = 0;
    float cell = std::isfinite(range) ? range * 0.5f : 1.0f;
    auto cellsAlong = [&](float span) { return std::floor(std::min(static_cast<double>(span), 1e9) / cell) + 1.0; };
    while (cellsAlong(maxX - minX) * cellsAlong(maxZ - minZ) > cellLimit) cell *= 2.0f;
    grid_.Cell = cell;
    grid_.MinX = minX;
    grid_.MinZ = minZ;
    grid_.Columns = static_cast<int>(cellsAlong(maxX - minX));
    grid_.Rows = static_cast<int>(cellsAlong(maxZ - minZ));
    const std::size_t cells = static_cast<std::size_t>(grid_.Columns) * static_cast<std::size_t>(grid_.Rows);
    grid_.Start.assign(cells + 1, 0);
    grid_.Entries.resize(active_.size());
    auto cellOf = [&](const CrowdAgent& ag) {
        return static_cast<std::size_t>(grid_.ClampedRow(ag.Pos[2])) * static_cast<std::size_t>(grid_.Columns) +
               static_cast<std::size_t>(grid_.ClampedColumn(ag.Pos[0]));
    };
    // Counting sort by cell, in index order within each cell.
    for (int index : active_) ++grid_.Start[cellOf(*agents_[static_cast<std::size_t>(index)]) + 1];
    for (std::size_t c = 0; c < cells; ++c) grid_.Start[c + 1] += grid_.Start[c];
    grid_.Fill.assign(grid_.Start.begin(), grid_.Start.end() - 1);
    for (int index : active_) {
        const CrowdAgent& ag = *agents_[static_cast<std::size_t>(index)];
        grid_.Entries[static_cast<std::size_t>(grid_.Fill[cellOf(ag)]++)] = {index, {ag.Pos[0], ag.Pos[1], ag.Pos[2]},
                                                                             ag.Params.Height};
    }
}

namespace {

// The cell of `v` along a side of `cells` cells from `min`; outside values (and ones that are not
// numbers) fall into the nearest edge cell.
int ClampedCell(float v, float min, float cell, int cells) {
    const float f = std::floor((v - min) / cell);
    if (!(f > 0)) return 0;
    if (f >= static_cast<float>(cells - 1)) return cells - 1;
    return static_cast<int>(f);
}

}  // namespace

int AgentCrowd::Grid::ClampedColumn(float x) const { return ClampedCell(x, MinX, Cell, Columns); }

int AgentCrowd::Grid::ClampedRow(float z) const { return ClampedCell(z, MinZ, Cell, Rows); }

void AgentCrowd::FindNeighbours(int index, CrowdAgent& ag) const {
    const float range = ag.Params.CollisionQueryRange;
    int count = 0;
    // Looks at the agents in cells x0..x1 of row z.
    auto scan = [&](int z, int x0, int x1) {
        if (x0 > x1) return;
        const std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(grid_.Columns);
        const int end = grid_.Start[row + static_cast<std::size_t>(x1) + 1];
        for (int e = grid_.Start[row + static_cast<std::size_t>(x0)]; e < end; ++e) {
            const Grid::Entry& entry = grid_.Entries[static_cast<std::size_t>(e)];
            if (entry.Agent == index) continue;
            if (std::fabs(ag.Pos[1] - entry.Pos[1]) >= (ag.Params.Height + entry.Height) / 2.0f) continue;
            const float distSqr = dtSqr(ag.Pos[0] - entry.Pos[0]) + dtSqr(ag.Pos[2] - entry.Pos[2]);
            if (distSqr > dtSqr(range)) continue;
            // Keep the nearest, nearer first (an equal distance goes to the lower index).
            int at = count;
            while (at > 0 && (ag.Neighbours[at - 1].DistSqr > distSqr ||
                              (ag.Neighbours[at - 1].DistSqr == distSqr && ag.Neighbours[at - 1].Index > entry.Agent))) {
                --at;
            }
            if (at >= CrowdAgent::MAX_NEIGHBOURS) continue;
            const int last = std::min(count, CrowdAgent::MAX_NEIGHBOURS - 1);
            for (int k = last; k > at; --k) ag.Neighbours[k] = ag.Neighbours[k - 1];
            ag.Neighbours[at] = {entry.Agent, distSqr};
            count = std::min(count + 1, CrowdAgent::MAX_NEIGHBOURS);
        }
    };
    // First the cells within half the range: in a packed crowd the nearest six are all there, and
    // nobody outside those cells can be nearer than half the range.
    const float half = range * 0.5f;
    const int nx0 = grid_.ClampedColumn(ag.Pos[0] - half), nx1 = grid_.ClampedColumn(ag.Pos[0] + half);
    const int nz0 = grid_.ClampedRow(ag.Pos[2] - half), nz1 = grid_.ClampedRow(ag.Pos[2] + half);
    for (int z = nz0; z <= nz1; ++z) scan(z, nx0, nx1);
    if (count == CrowdAgent::MAX_NEIGHBOURS && ag.Neighbours[count - 1].DistSqr <= dtSqr(half)) {
        ag.NeighbourCount = count;
        return;
    }
    const int x0 = grid_.ClampedColumn(ag.Pos[0] - range), x1 = grid_.ClampedColumn(ag.Pos[0] + range);
    const int z0 = grid_.ClampedRow(ag.Pos[2] - range), z1 = grid_.ClampedRow(ag.Pos[2] + range);
    for (int z = z0; z <= z1; ++z) {
        if (z < nz0 || z > nz1) {
            scan(z, x0, x1);
        } else {
            scan(z, x0, nx0 - 1);
            scan(z, nx1 + 1, x1);
        }
    }
    ag.NeighbourCount = count;
}

void AgentCrowd::Steer(CrowdAgent& ag, dtNavMeshQuery& query) {
    if (ag.TargetState == CrowdTargetState::None) {
        ag.CornerCount = 0;
        return;
    }
    ag.CornerCount = ag.Corridor.findCorners(ag.CornerVerts, ag.CornerFlags, ag.CornerPolys, CrowdAgent::MAX_CORNERS,
                                             &query, &filter_);
    // Cut the corner when the one after the next is in sight.
    if (ag.CornerCount > 0) {
        const float* target = &ag.CornerVerts[std::min(1, ag.CornerCount - 1) * 3];
        ag.Corridor.optimizePathVisibility(target, ag.Params.PathOptimizationRange, &query, &filter_);
    }
    float dvel[3];
    SmoothSteerDirection(ag, dvel);
    // Slowing down over the last two radii of the path.
    const float slowDownRadius = ag.Params.Radius * 2;
    const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
    ag.DesiredSpeed = ag.Speed;
    dtVscale(dvel, dvel, ag.DesiredSpeed * speedScale);

    if (ag.Params.ObstacleAvoidance) {
        const float separationDist = ag.Params.CollisionQueryRange;
        const float invSeparationDist = 1.0f / separationDist;
        float w = 0;
        float disp[3] = {0, 0, 0};
        for (int j = 0; j < ag.NeighbourCount; ++j) {
            const CrowdAgent& nei = *agents_[static_cast<std::size_t>(ag.Neighbours[j].Index)];
            float diff[3];
            dtVsub(diff, ag.Pos, nei.Pos);
            diff[1] = 0;
            const float distSqr = dtVlenSqr(diff);
            if (distSqr < 0.00001f || distSqr > dtSqr(separationDist)) continue;
            const float dist = std::sqrt(distSqr);
            const float weight = SEPARATION_WEIGHT * (1.0f - dtSqr(dist * invSeparationDist));
            dtVmad(disp, disp, diff, weight / dist);
            w += 1.0f;
        }
        if (w > 0.0001f) {
            dtVmad(dvel, dvel, disp, 1.0f / w);
            // No faster than the wanted speed.
            const float speed = dtVlen(dvel);
            if (speed > ag.DesiredSpeed) dtVscale(dvel, dvel, ag.DesiredSpeed / speed);
        }
    }
    dtVcopy(ag.DesiredVel, dvel);
}

void AgentCrowd::Avoid(CrowdAgent& ag, dtObstacleAvoidanceQuery& avoidance) const {
    // An agent held still (no speed wanted) would sample nothing but standing still.
    const bool still = ag.DesiredSpeed == 0 && ag.TargetState != CrowdTargetState::None;
    if (!ag.Params.ObstacleAvoidance || still) {
        dtVcopy(ag.NewVel, ag.DesiredVel);
        return;
    }
    avoidance.reset();
    for (int j = 0; j < ag.NeighbourCount; ++j) {
        const Moving& nei = moving_[static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(ag.Neighbours[j].Index)])];
        avoidance.addCircle(nei.Pos, nei.Radius, nei.Vel, nei.DesiredVel);
    }
    for (int j = 0; j < ag.Boundary.getSegmentCount(); ++j) {
        const float* s = ag.Boundary.getSegment(j);
        if (dtTriArea2D(ag.Pos, s, s + 3) < 0.0f) continue;
        avoidance.addSegment(s, s + 3);
    }
    avoidance.sampleVelocityAdaptive(ag.Pos, ag.Params.Radius, ag.DesiredSpeed, ag.Vel, ag.DesiredVel, ag.NewVel,
                                     &avoidance_, nullptr);
}

void AgentCrowd::Integrate(CrowdAgent& ag, float dt) const {
    // The velocity turns towards the new one no faster than the acceleration allows.
    const float maxDelta = ag.Params.MaxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.NewVel, ag.Vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag.Vel, ag.Vel, dv);
    if (dtVlen(ag.Vel) > 0.0001f) {
        dtVmad(ag.Pos, ag.Pos, ag.Vel, dt);
    } else {
        dtVset(ag.Vel, 0, 0, 0);
    }
}

void AgentCrowd::ResolveCollisions() {
    // Overlapping agents push each other apart a little each round, every push of a round worked out
    // from where the agents stood at its start.
    const std::size_t n = active_.size();
    for (int iter = 0; iter < COLLISION_ITERATIONS; ++iter) {
        collideB_ = collideA_;
        for (std::size_t i = 0; i < n; ++i) {
            const Moving& in = moving_[i];
            const float* pos = &collideA_[i * 3];
            float disp[3] = {0, 0, 0};
            float w = 0;
            for (int j = 0; j < in.NeighbourCount; ++j) {
                const std::size_t other = static_cast<std::size_t>(in.NeighbourSlots[j]);
                const Moving& nei = moving_[other];
                float diff[3];
                dtVsub(diff, pos, &collideA_[other * 3]);
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                const float reach = in.Radius + nei.Radius;
                if (dist > dtSqr(reach)) continue;
                dist = std::sqrt(dist);
                float pen = reach - dist;
                if (dist < 0.0001f) {
                    // On top of each other: part sideways, each its own way.
                    if (active_[i] > active_[other]) {
                        dtVset(diff, -in.DesiredVel[2], 0, in.DesiredVel[0]);
                    } else {
                        dtVset(diff, in.DesiredVel[2], 0, -in.DesiredVel[0]);
                    }
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * COLLISION_RESOLVE_FACTOR;
                }
                dtVmad(disp, disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) dtVscale(disp, disp, 1.0f / w);
            dtVadd(&collideB_[i * 3], pos, disp);
        }
        std::swap(collideA_, collideB_);
    }
}

}  // namespace quillon::platform
