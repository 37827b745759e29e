/*
 * Bakes the scene's source boxes into one Detour mesh and walks the registered agents over it.
 * Scene changes only mark the mesh dirty; the next frame update, destination request, warp or
 * sample runs EnsureBuilt, which collects the sources, voxelises them, builds mesh and query, sets
 * up a crowd and places the agents. Each frame Update hands agent settings and outside transform
 * moves to the crowd, steps it, then writes positions and headings back. An agent's crowd index
 * holds only as long as the current crowd, while its target is kept in the agent and so outlives a
 * bake.
 */
#include "platform/navigation/NavWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/loop/WorkerPool.h"
#include "platform/navigation/AgentCrowd.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshSurface.h"

namespace quillon::platform {

namespace {

// Agents are looked for this far around their position when they are put on the mesh, and
// destinations this far around the target.
const Vector3 PLACE_EXTENTS{2.0f, 4.0f, 2.0f};
constexpr float SEARCH_LIMIT = 1.0e5f;
constexpr unsigned short WALKABLE_FLAG = 1;
// Destinations that move less than this keep the path and only move its end.
constexpr float MOVE_TARGET_LIMIT = 1.0f;
// Agents look for neighbours and walls this many radii around them: enough to steer round a crowd at
// the speeds the game uses, small enough that a packed crowd stays cheap.
constexpr float COLLISION_QUERY_RADII = 6.0f;

// Recast objects have to go back through their own free functions, so a plain delete would not do;
// the overload is picked by the pointer's type.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

bool NearestPoly(const dtNavMeshQuery* query, Vector3 point, Vector3 halfExtents, int areaMask, Vector3& nearest,
                 dtPolyRef& ref) {
    if (!query) return false;
    dtQueryFilter filter;
    // Detour skips polygons that share no flag with this mask. Baked ground carries only
    // WALKABLE_FLAG, so a mask without bit 0 finds nothing.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    float pt[3];
    ref = 0;
    dtStatus status = query->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, pt);
    // Detour reports success even when the search box holds no polygon, and only the zero
    // reference tells, so both are checked.
    if (dtStatusFailed(status) || ref == 0) return false;
    nearest = Vector3(pt[0], pt[1], pt[2]);
    return true;
}

}  // namespace

NavWorld::NavWorld(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(EnginePhase::Tweens,
                                 [this] { Update(static_cast<float>(engine_.GetTimeState().DeltaTime)); });
}

// The hook goes first because its callback captures this world. Agents are not owned here; they
// are only detached, so that none keeps a pointer to a world that is gone.
NavWorld::~NavWorld() {
    if (hook_) hook_->Dispose();
    FreeMesh();
    for (NavMeshAgent* a : agents_) {
        a->world_ = nullptr;
        a->slot_ = -1;
    }
}

NavWorld* NavWorld::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<NavWorld>() : nullptr;
}

// Every crowd index is reset before the crowd goes, since it would mean nothing in the next one.
// The crowd and the query work on the mesh and are released ahead of it. The destination cache
// holds a polygon reference of this mesh, so it is dropped too. Calling this with nothing built is
// harmless.
void NavWorld::FreeMesh() {
    for (NavMeshAgent* a : agents_) a->crowd_ = -1;
    crowd_.reset();
    if (query_) dtFreeNavMeshQuery(query_);
    if (navMesh_) dtFreeNavMesh(navMesh_);
    query_ = nullptr;
    navMesh_ = nullptr;
    polyCount_ = 0;
    destinationCache_.Valid = false;
}

void NavWorld::Clear() {
    FreeMesh();
    // Clearing the flag keeps EnsureBuilt from baking the mesh straight back; it stays away until
    // something marks it dirty or calls Build.
    dirty_ = false;
}

void NavWorld::EnsureBuilt() {
    // The building_ test stops a bake from starting another one if a call made during it leads
    // back here.
    if (!dirty_ || building_) return;
    NavMeshSurface* surface = FindObjectOfType<NavMeshSurface>();
    Build(surface && surface->IsActiveAndEnabled() ? surface->Settings : NavMeshBuildSettings{});
}

// --- the bake: collect sources, rasterise, build the mesh ---

namespace {

// What a bake reads from the scene: the top faces of the walkable sources as triangles (wound to
// face up) and the corners of the obstacle boxes.
struct BakeSources {
    // Three floats per vertex and three vertex indices per triangle, hence the division by 3 in
    // both counts.
    std::vector<float> Verts;
    std::vector<int> Tris;
    std::vector<std::array<Vector3, 8>> Obstacles;
    int VertCount() const { return static_cast<int>(Verts.size() / 3); }
    int TriCount() const { return static_cast<int>(Tris.size() / 3); }
};

// The sources as voxels: the walkable compact height field with the obstacles cut out and the
// agent radius eroded, and the grid it was made on.
struct BakeVoxels {
    rcConfig Config{};
    RecastPtr<rcCompactHeightfield> Field;
};

BakeSources CollectSources() {
    BakeSources out;
    for (NavMeshSource* source : FindObjectsOfType<NavMeshSource>()) {
        if (!source->IsActiveAndEnabled()) continue;
        std::array<Vector3, 8> c;
        Vector3 corners[8];
        source->WorldCorners(corners);
        std::copy(std::begin(corners), std::end(corners), c.begin());
        if (source->Kind == NavMeshSourceKind::Obstacle) {
            out.Obstacles.push_back(c);
            continue;
        }
        // Read before the insert, this is the index of the source's first vertex. The second
        // walkable source, for instance, starts at 4, so its triangles use vertices 4 to 7.
        int base = out.VertCount();
        for (int i = 4; i < 8; ++i) out.Verts.insert(out.Verts.end(), {c[i].x, c[i].y, c[i].z});
        // Two triangles of the top face, wound so that they face up.
        int faces[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (auto& f : faces) {
            Vector3 a = c[4 + f[0]], b = c[4 + f[1]], d = c[4 + f[2]];
            // Recast judges slope by the triangle's normal, so a face wound downwards would count
            // as unwalkable. For an unrotated 1 by 1 box, corners 0, 1, 2 give a cross product
            // with y = -1, and the order becomes 0, 2, 1. An upside-down box is turned the same
            // way and still gives ground.
            bool up = glm::cross(b - a, d - a).y >= 0;
            out.Tris.insert(out.Tris.end(), {base + f[0], up ? base + f[1] : base + f[2], up ? base + f[2] : base + f[1]});
        }
    }
    return out;
}

// Null when it worked, else the step that failed.
const char* Rasterise(const BakeSources& sources, const NavMeshBuildSettings& settings, rcContext& ctx,
                      BakeVoxels& out) {
    const int nverts = sources.VertCount();
    const int ntris = sources.TriCount();
    rcConfig& cfg = out.Config;
    float bmin[3], bmax[3];
    rcCalcBounds(sources.Verts.data(), nverts, bmin, bmax);
    // Flat ground alone would give bounds without any height. The margin below and the agent's
    // height above leave room for the spans and for the clearance over them.
    bmin[1] -= settings.AgentClimb + 0.5f;
    bmax[1] += settings.AgentHeight;
    cfg.cs = std::max(settings.VoxelSize, 0.01f);
    cfg.ch = std::max(settings.VoxelHeight, 0.01f);
    rcCalcGridSize(bmin, bmax, cfg.cs, &cfg.width, &cfg.height);
    // Cells grow by half until the longer side fits. With the default settings, a world 600 units
    // long needs 3600 cells at 0.1667, then 2400 at 0.25, and settles at 1600 with 0.375. Only the
    // horizontal size changes; the cell height stays.
    while (std::max(cfg.width, cfg.height) > std::max(settings.MaxGridSide, 16)) {
        cfg.cs *= 1.5f;
        rcCalcGridSize(bmin, bmax, cfg.cs, &cfg.width, &cfg.height);
    }
    if (cfg.cs > settings.VoxelSize * 1.01f) {
        Log::Info(fmt::format("NavMesh: the world is large; voxels of {:.3f} instead of {:.3f}", cfg.cs,
                              settings.VoxelSize));
    }
    cfg.walkableSlopeAngle = settings.AgentSlope;
    // World sizes become whole cells, rounded to the strict side: height and radius up, climb
    // down. The defaults give 20 cells of height, 4 of climb and 3 of radius. This has to follow
    // the loop above, because the radius depends on the final cell size.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.AgentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas count cells, so the ground they stand for grows with the voxels: 64 cells cover
    // about 1.8 square units at the default size and 4 at 0.25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    std::copy(bmin, bmin + 3, cfg.bmin);
    std::copy(bmax, bmax + 3, cfg.bmax);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return "height field";
    }
    // Triangles start out as unwalkable; the marking call only sets those within the slope limit
    // and leaves the rest at 0.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, sources.Verts.data(), nverts, sources.Tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, sources.Verts.data(), nverts, sources.Tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        return "rasterise";
    }
    // This filter can make spans walkable again, so it has to run before the two that take
    // walkable spans away at ledges and under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    out.Field.reset(rcAllocCompactHeightfield());
    if (!out.Field || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *out.Field)) {
        return "compact height field";
    }
    // The compact field stands on its own, so the large solid field is released before the
    // remaining steps need memory.
    solid.reset();
    // Obstacles are cut out before the erosion, so that the agent radius keeps agents off them too.
    for (const auto& c : sources.Obstacles) {
        float minY = c[0].y, maxY = c[0].y;
        for (const Vector3& v : c) {
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        // The four bottom corners serve as the footprint; the top ones only count towards the
        // height range.
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            poly[i * 3] = c[i].x;
            poly[i * 3 + 1] = c[i].y;
            poly[i * 3 + 2] = c[i].z;
        }
        // The range starts below the box so that the ground it stands on is caught: a box with its
        // bottom at 0 cuts from -0.5 with the default settings. Ground above the box's top, such
        // as a bridge over it, is kept.
        rcMarkConvexPolyArea(&ctx, poly, 4, minY - settings.AgentClimb - cfg.ch, maxY, RC_NULL_AREA, *out.Field);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *out.Field)) return "erode";
    return nullptr;
}

}  // namespace

// Bakes at once, whether or not the mesh is dirty. The flag is cleared up front, so a failed bake
// is not tried again every frame but waits for the next mark. The old mesh is gone before the
// sources are read, which means a failure leaves no mesh at all, not the previous one.
bool NavWorld::Build(const NavMeshBuildSettings& settings) {
    building_ = true;
    dirty_ = false;
    FreeMesh();
    agentClimb_ = settings.AgentClimb;

    const BakeSources sources = CollectSources();
    // With no walkable source there is nothing to bake; this returns without an error and without
    // a warning for each agent.
    if (sources.TriCount() == 0) {
        building_ = false;
        return false;
    }
    // This only logs and ends the bake. BuildMesh releases what it made before reporting a
    // failure, and the crowd step below does so itself.
    auto fail = [this](const char* what) {
        Log::Error(fmt::format("NavMesh: bake failed ({}); agents stay off the mesh", what));
        building_ = false;
        return false;
    };
    // False switches off Recast's own logging and timers; failures are reported through the
    // returned step names instead.
    rcContext ctx(false);
    BakeVoxels voxels;
    if (const char* failed = Rasterise(sources, settings, ctx, voxels)) return fail(failed);
    bool empty = false;
    if (const char* failed = BuildMesh(&ctx, voxels.Config, *voxels.Field, settings, empty)) return fail(failed);
    if (empty) {
        Log::Warning("NavMesh: nothing walkable is left after the bake");
        building_ = false;
        // There is no crowd at this point, so nobody gets placed, but each agent with a transform
        // logs why it is off the mesh.
        PlaceUnplaced();
        return false;
    }
    if (!MakeCrowd()) {
        FreeMesh();
        return fail("crowd");
    }
    building_ = false;
    PlaceUnplaced();
    return true;
}

// Returns null on success, else the step that failed. A result without polygons is no failure: it
// returns null with `empty` set, and navMesh_ and query_ stay null, so the caller has to look at
// both.
const char* NavWorld::BuildMesh(rcContext* ctx, const rcConfig& cfg, rcCompactHeightfield& field,
                                const NavMeshBuildSettings& settings, bool& empty) {
    empty = false;
    // The region step floods outwards using these distances, so the order of the two calls is
    // fixed.
    if (!rcBuildDistanceField(ctx, field)) return "distance field";
    if (!rcBuildRegions(ctx, field, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return "regions";
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(ctx, field, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return "contours";
    }
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return "polygons";
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(ctx, *pmesh, field, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return "detail mesh";
    }
    if (pmesh->npolys == 0) {
        empty = true;
        return nullptr;
    }
    // Detour indexes vertices with 16 bits. Checking here gives a message that names the remedy,
    // where the mesh data step would only report that it failed.
    if (pmesh->nverts >= 0xffff) return "too many vertices; use larger voxels";
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast's area value is swapped for the platform's own, and the flag is what makes a
        // polygon visible to the query filters. A polygon left without a flag could never be
        // found.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = NavMesh::WALKABLE_AREA;
            pmesh->flags[i] = WALKABLE_FLAG;
        }
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentClimb;
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return "mesh data";
    navMesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successful init makes the mesh the owner of the data, which is then
    // released along with the mesh.
    if (!navMesh_ || dtStatusFailed(navMesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        FreeMesh();
        return "mesh init";
    }
    query_ = dtAllocNavMeshQuery();
    // The number is the size of the search node pool; a path search that runs out of nodes ends
    // with a partial result.
    if (!query_ || dtStatusFailed(query_->init(navMesh_, 4096))) {
        FreeMesh();
        return "query init";
    }
    polyCount_ = pmesh->npolys;
    return nullptr;
}

// Needs navMesh_ to be built. On failure only the crowd is dropped, and releasing the mesh is left
// to the caller.
bool NavWorld::MakeCrowd() {
    crowd_ = std::make_unique<AgentCrowd>();
    // Light avoidance sampling keeps hundreds of agents cheap.
    dtObstacleAvoidanceParams avoid{};
    avoid.velBias = 0.5f;
    avoid.weightDesVel = 2.0f;
    avoid.weightCurVel = 0.75f;
    avoid.weightSide = 0.75f;
    avoid.weightToi = 2.5f;
    avoid.horizTime = 2.5f;
    avoid.gridSize = 33;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    if (!crowd_->Init(navMesh_, avoid) ||
        !crowd_->SetThreads(threads_ >= 0 ? threads_ : WorkerPool::DefaultThreads())) {
        crowd_.reset();
        return false;
    }
    return true;
}

// The count is remembered even without a crowd and is used by the next MakeCrowd. If a live crowd
// refuses it, the mesh is dropped with the crowd and marked dirty, so that the next EnsureBuilt
// starts afresh.
void NavWorld::SetThreads(int threads) {
    threads_ = threads;
    if (crowd_ && !crowd_->SetThreads(threads_ >= 0 ? threads_ : WorkerPool::DefaultThreads())) {
        Log::Error("NavMesh: could not set up the agent crowd's threads; agents are off the mesh until it is baked "
                   "again next frame");
        FreeMesh();
        MarkDirty();
    }
}

void NavWorld::PlaceUnplaced() {
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (a->crowd_ < 0 && a->GetTransform()) PlaceAgent(*a, a->GetTransform()->Position(), true);
    }
}

// Puts an agent into the crowd at the nearest mesh point; on failure its index stays -1. An agent
// still in the crowd must go through RemoveFromCrowd first, because the old index is overwritten
// here without being released.
void NavWorld::PlaceAgent(NavMeshAgent& agent, Vector3 position, bool warnWhenOff) {
    agent.crowd_ = -1;
    Vector3 nearest;
    dtPolyRef ref = 0;
    if (!crowd_ || !NearestPoly(query_, position, PLACE_EXTENTS, NavMesh::ALL_AREAS, nearest, ref)) {
        if (warnWhenOff) {
            Log::Warning(fmt::format("Failed to create agent '{}' because it is not close enough to the NavMesh",
                                     agent.GetGameObject() ? agent.GetGameObject()->Name() : ""));
        }
        return;
    }
    // Remembering the snapped point keeps the next Update from taking this move for one made by
    // someone else.
    agent.lastWritten_ = nearest;
    int idx = crowd_->AddAgent(&nearest.x, static_cast<dtPolyRef>(ref), ParamsOf(agent));
    if (idx < 0) {
        Log::Error("NavMesh: the crowd refused an agent");
        return;
    }
    agent.crowd_ = idx;
    if (agent.UpdatePosition && agent.GetTransform()) agent.GetTransform()->SetPosition(nearest);
    // The target survives a bake or a moved transform, so the path is asked for again from the new
    // place. If no mesh is near the target any more, it is forgotten.
    if (agent.hasTarget_) {
        Vector3 target;
        dtPolyRef targetRef = 0;
        if (NearestPoly(query_, agent.target_, PLACE_EXTENTS, NavMesh::ALL_AREAS, target, targetRef)) {
            crowd_->RequestMoveTarget(idx, targetRef, &target.x);
        } else {
            agent.hasTarget_ = false;
        }
    }
}

void NavWorld::RemoveFromCrowd(NavMeshAgent& agent) {
    if (crowd_ && agent.crowd_ >= 0) {
        crowd_->RemoveAgent(agent.crowd_);
    }
    agent.crowd_ = -1;
}

void NavWorld::AddAgent(NavMeshAgent* agent) {
    // An agent that already has a slot is registered, so a second call does nothing.
    if (agent->slot_ >= 0) return;
    agent->slot_ = static_cast<int>(agents_.size());
    agent->world_ = this;
    agents_.push_back(agent);
    // While the mesh waits for a bake the agent is placed by it.
    if (!dirty_ && agent->GetTransform()) PlaceAgent(*agent, agent->GetTransform()->Position(), true);
}

void NavWorld::RemoveAgent(NavMeshAgent* agent) {
    if (agent->slot_ < 0) return;
    RemoveFromCrowd(*agent);
    auto slot = static_cast<std::size_t>(agent->slot_);
    // The last agent fills the gap, which avoids shifting the list but changes its order. The
    // removed agent's slot is reset last: when it is itself the last entry, the line in between
    // has just written its old slot back.
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = static_cast<int>(slot);
    agents_.pop_back();
    agent->slot_ = -1;
}

bool NavWorld::RequestTarget(NavMeshAgent& agent, Vector3 target) {
    // The bake may be what places the agent, so this has to come before the test of its crowd
    // index.
    EnsureBuilt();
    if (agent.crowd_ < 0 || !crowd_) {
        Log::Error(fmt::format("\"SetDestination\" can only be called on an active agent that has been placed on a "
                               "NavMesh ('{}')",
                               agent.GetGameObject() ? agent.GetGameObject()->Name() : ""));
        return false;
    }
    // Besides being useless as a destination, NaN never equals itself and would defeat the cache
    // comparison below.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    // A crowd chasing one hero asks for the same point many times a frame: the mesh point is looked up once.
    DestinationCache& cache = destinationCache_;
    // Only an exactly equal point hits the cache. Misses are kept as well, so a target off the
    // mesh is not searched for again by every agent that asks.
    if (!cache.Valid || cache.From != target) {
        dtPolyRef found = 0;
        cache.From = target;
        cache.Found = NearestPoly(query_, target, PLACE_EXTENTS, NavMesh::ALL_AREAS, cache.Nearest, found);
        cache.Ref = found;
        cache.Valid = true;
    }
    if (!cache.Found) return false;
    const Vector3 nearest = cache.Nearest;
    const auto ref = static_cast<dtPolyRef>(cache.Ref);
    // A target that moved a little (a chased hero) drags the end of the current path along the mesh
    // instead of asking for a new path every frame.
    CrowdAgent* ca = crowd_->EditableAgent(agent.crowd_);
    const Vector3 current(ca->TargetPos[0], ca->TargetPos[1], ca->TargetPos[2]);
    // The distance is taken from the current end, which each drag moves on, so many small steps
    // can add up to a long way on one path. A step of 0.6 drags the end; one of 3 asks for a new
    // path. Partial paths stop short of their target and are always asked for anew. The corridor
    // call changes the path, so it stands last, after every other test has passed.
    if (agent.hasTarget_ && ca->TargetState == CrowdTargetState::Valid && !ca->Partial &&
        glm::length(nearest - current) < MOVE_TARGET_LIMIT &&
        ca->Corridor.moveTargetPosition(&nearest.x, query_, &crowd_->Filter())) {
        // The corridor may stop short of the requested point, so the end is read back from it
        // rather than taken from `nearest`.
        const float* end = ca->Corridor.getTarget();
        std::copy(end, end + 3, ca->TargetPos);
        ca->TargetRef = ca->Corridor.getLastPoly();
        agent.target_ = Vector3(end[0], end[1], end[2]);
        return true;
    }
    if (!crowd_->RequestMoveTarget(agent.crowd_, ref, &nearest.x)) return false;
    agent.hasTarget_ = true;
    agent.target_ = nearest;
    return true;
}

void NavWorld::ResetTarget(NavMeshAgent& agent) {
    // Without this the next placement, after a bake for example, would bring the old target back.
    agent.hasTarget_ = false;
    if (crowd_ && agent.crowd_ >= 0) crowd_->ResetMoveTarget(agent.crowd_);
}

bool NavWorld::WarpAgent(NavMeshAgent& agent, Vector3 position) {
    EnsureBuilt();
    Vector3 nearest;
    dtPolyRef ref = 0;
    // The lookup comes before the removal, so a warp to a point away from the mesh fails with the
    // agent and its path untouched.
    if (!crowd_ || !NearestPoly(query_, position, PLACE_EXTENTS, NavMesh::ALL_AREAS, nearest, ref)) return false;
    RemoveFromCrowd(agent);
    // Cleared before PlaceAgent, which would otherwise request the old target again.
    agent.hasTarget_ = false;
    PlaceAgent(agent, nearest, true);
    return agent.crowd_ >= 0;
}

const CrowdAgent* NavWorld::Agent(const NavMeshAgent& agent) const {
    return crowd_ && agent.crowd_ >= 0 ? crowd_->Agent(agent.crowd_) : nullptr;
}

CrowdAgent* NavWorld::EditableAgent(const NavMeshAgent& agent) {
    return crowd_ && agent.crowd_ >= 0 ? crowd_->EditableAgent(agent.crowd_) : nullptr;
}

bool NavWorld::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask) {
    EnsureBuilt();
    hit = NavMeshHit{};
    // On failure the hit keeps this infinite position, so it cannot be mistaken for a real point.
    hit.Position = Vector3(std::numeric_limits<float>::infinity());
    if (!query_ || std::isnan(maxDistance) || maxDistance < 0 || !std::isfinite(point.x) || !std::isfinite(point.y) ||
        !std::isfinite(point.z)) {
        return false;
    }
    // An infinite distance is allowed and is capped to a finite search box.
    float reach = std::min(maxDistance, SEARCH_LIMIT);
    Vector3 nearest;
    dtPolyRef ref = 0;
    if (!NearestPoly(query_, point, Vector3(reach), areaMask, nearest, ref)) return false;
    float d = glm::length(nearest - point);
    // The search covers a box, whose corners lie beyond the radius. With a distance of 2, a point
    // offset by 1.5 in both x and z is inside the box but 2.12 away, and is rejected.
    if (d > maxDistance) return false;
    hit.Position = nearest;
    hit.Normal = Vector3(0, 1, 0);
    hit.Distance = d;
    hit.Mask = 1 << NavMesh::WALKABLE_AREA;
    hit.Hit = true;
    return true;
}

// Lower bounds keep zero or negative field values out of the crowd. Both ranges scale with the
// radius: 0.5 gives 3 units for neighbours and 15 for path optimisation.
CrowdAgentParams NavWorld::ParamsOf(const NavMeshAgent& agent) {
    CrowdAgentParams p;
    p.Radius = std::max(agent.Radius, 0.01f);
    p.Height = std::max(agent.Height, 0.01f);
    p.MaxAcceleration = std::max(agent.Acceleration, 0.0f);
    p.MaxSpeed = std::max(agent.Speed, 0.0f);
    p.StoppingDistance = agent.StoppingDistance;
    p.AutoBraking = agent.AutoBraking;
    p.Stopped = agent.IsStopped;
    p.CollisionQueryRange = p.Radius * COLLISION_QUERY_RADII;
    p.PathOptimizationRange = p.Radius * 30.0f;
    p.ObstacleAvoidance = agent.ObstacleAvoidance;
    return p;
}

void NavWorld::Update(float dt) {
    EnsureBuilt();
    if (!crowd_) return;
    if (dt > 0) crowd_->WakeThreads();
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& a = *agents_[i];
        if (a.crowd_ < 0) continue;
        // A transform moved by someone else takes the agent with it.
        if (a.UpdatePosition && a.GetTransform()) {
            Vector3 p = a.GetTransform()->Position();
            // The small tolerance ignores rounding. Unlike a warp, this move keeps the target, so
            // PlaceAgent requests the path again. An agent moved off the mesh loses its index but
            // stays registered, and later frames skip it until it is placed again.
            if (glm::length(p - a.lastWritten_) > 0.01f) {
                RemoveFromCrowd(a);
                PlaceAgent(a, p, true);
                if (a.crowd_ < 0) continue;
            }
        }
        // Copied every frame, so changes to the agent's public fields take effect without a
        // setter.
        crowd_->SetParams(a.crowd_, ParamsOf(a));
    }
    // With time standing still, moved transforms and new settings have been taken over above, but
    // nobody walks.
    if (dt <= 0) return;
    crowd_->Update(dt);
    WriteTransforms(dt);
}

void NavWorld::WriteTransforms(float dt) {
    for (NavMeshAgent* a : agents_) {
        if (a->crowd_ < 0) continue;
        const AgentCrowd::Placement& ca = crowd_->PlacementOf(a->crowd_);
        Transform* t = a->GetTransform();
        if (!t) continue;
        if (a->UpdatePosition) {
            Vector3 pos(ca.Pos[0], ca.Pos[1], ca.Pos[2]);
            t->SetPosition(pos);
            // Update compares the transform with this value to tell its own writes from moves made
            // elsewhere.
            a->lastWritten_ = pos;
        }
        if (a->UpdateRotation) {
            Vector3 v(ca.Vel[0], 0.0f, ca.Vel[2]);
            // At a near standstill the direction of the velocity is mostly noise, so the agent
            // keeps its heading.
            if (glm::length(v) > 0.05f) {
                float target = glm::degrees(std::atan2(v.x, v.z));
                Vector3 f = t->Forward();
                float current = glm::degrees(std::atan2(f.x, f.z));
                // Yaw 0 looks along +z and 90 along +x. An agent facing +z that walks towards +x
                // turns 2.4 degrees in a 0.02 second frame at the default 120 per second. A
                // negative AngularSpeed counts as 0.
                float yaw = Mathf::MoveTowardsAngle(current, target, std::max(a->AngularSpeed, 0.0f) * dt);
                // The rotation is built from yaw alone, so any pitch or roll on the transform is
                // lost once the agent moves.
                t->SetRotation(Quaternion(glm::radians(Vector3(0.0f, yaw, 0.0f))));
            }
        }
    }
}

}  // namespace quillon::platform
