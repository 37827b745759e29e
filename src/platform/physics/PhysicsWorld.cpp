/*
 * Runs the fixed physics step and answers spatial queries over the registered colliders. A step
 * moves the rigidbodies, copies the colliders into proxies, finds the overlapping pairs that
 * involve a trigger and a body, compares them with the last step's pairs and delivers Enter, Stay
 * and Exit calls. Queries and body movement share one grid: it is refreshed first, hands out
 * candidates, and exact shape tests then decide. Handlers can add, remove or destroy objects in
 * the middle of delivery, so contacts are flagged rather than erased and references are checked
 * again before each call. The slot kept in each collider and body is its index in the world's
 * list, with -1 for unlisted.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/log/Log.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace quillon::platform {

namespace {

// This is 2^20 - 1, the largest cell coordinate that still fits the 21 bits PackCell gives each
// axis once the offset is added.
constexpr std::int64_t CELL_LIMIT = (1 << 20) - 1;
// Sweeps of unlimited length stop here, so that bounds stay finite.
constexpr float LONGEST_SWEEP = 1.0e6f;

// Rounding is down and not toward zero, so that cells have equal width on both sides of the
// origin: v = -3 with inv = 0.25 gives -0.75 and lands in cell -1. Positions past the limit share
// the edge cell, which can cost extra pair tests but loses no pair.
std::int64_t CellCoord(float v, float inv) {
    auto c = static_cast<std::int64_t>(std::floor(v * inv));
    return std::clamp<std::int64_t>(c, -CELL_LIMIT, CELL_LIMIT);
}

// The offset of 2^20 makes negative coordinates positive before packing, so each clamped
// coordinate becomes a value from 1 to 2^21 - 1. Cell (-1, 2) is stored as 1048575 in the upper
// field and 1048578 in the lower one, and no two clamped cells share a key.
std::uint64_t PackCell(std::int64_t x, std::int64_t z) {
    auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v + CELL_LIMIT + 1) & 0x1FFFFF; };
    return (u(x) << 21) | u(z);
}

// The mask must be a power of two minus one. The multiplication carries differences in the low key
// bits upward, and the bucket is taken from the upper half, where neighbouring cells are spread
// apart.
std::uint32_t BucketOf(std::uint64_t key, std::uint32_t mask) {
    std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(h >> 32) & mask;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Ancestors count as well, because a destroy request on a parent takes its children with it. A
// null object answers false.
bool GoingAway(const GameObject* go) {
    for (; go; go = go->Parent()) {
        if (go->IsDestroyRequested()) return true;
    }
    return false;
}

// The smaller id goes into the upper half, so the key doesn't depend on the order of the
// arguments: (7, 3) and (3, 7) both give 3 in the upper half and 7 in the lower. This is what lets
// a pair be recognized from one step to the next.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (static_cast<std::uint64_t>(a) << 32) | b : (static_cast<std::uint64_t>(b) << 32) | a;
}

// The distance must be finite, since infinity times a zero component of dir is NaN. Taking min and
// max with the start box covers both ends of the sweep for either sign of dir.
void SweptBounds(const physics::WorldShape& shape, Vector3 dir, float distance, Vector3& min, Vector3& max) {
    Vector3 delta = dir * distance;
    min = glm::min(shape.Min, shape.Min + delta);
    max = glm::max(shape.Max, shape.Max + delta);
}

// The comparisons include equality, so boxes that merely touch still go on to the exact test.
bool BoxesOverlap(Vector3 aMin, Vector3 aMax, const physics::WorldShape& b) {
    return aMin.x <= b.Max.x && aMax.x >= b.Min.x && aMin.y <= b.Max.y && aMax.y >= b.Min.y && aMin.z <= b.Max.z &&
           aMax.z >= b.Min.z;
}

RaycastHit MakeHit(Collider* c, Vector3 point, Vector3 normal, float distance) {
    RaycastHit hit;
    hit.Point = point;
    hit.Normal = normal;
    hit.Distance = distance;
    hit.HitCollider = c;
    return hit;
}

void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
}

// Written as !(len > ...) so that a NaN length fails too. An infinite maxDistance is accepted, a
// negative or NaN one is refused, and `unit` is written on success alone.
bool ValidDirection(Vector3 direction, float maxDistance, Vector3& unit) {
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0) return false;
    unit = direction / len;
    return true;
}

}  // namespace

// The default layer pairs are in place before the hook is added, so the first step already filters
// by them.
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    for (int layer = 0; layer < LayerMask::LAYER_COUNT; ++layer) ignore_[layer] = LayerMask::DefaultIgnoredLayers(layer);
    hook_ = engine_.AddPhaseHook(EnginePhase::Physics, [this] {
        Step(static_cast<float>(engine_.GetTimeState().FixedDeltaTime));
    });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook's callback captures this world, so it is disposed of before anything else. Clearing
    // the slots and back pointers then makes a later Remove or Forget on these colliders return at
    // once.
    if (hook_) hook_->Dispose();
    for (Collider* c : colliders_) {
        c->slot_ = -1;
        c->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        b->slot_ = -1;
        b->world_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<PhysicsWorld>() : nullptr;
}

// The negated comparison also refuses NaN. The size is stored here for FindPairs and in grid_ for
// the queries, and both must change together.
void PhysicsWorld::SetCellSize(float size) {
    if (!(size > 0.01f) || !std::isfinite(size)) {
        Log::Error(fmt::format("Physics: grid cell size {} refused; it stays {}", size, cellSize_));
        return;
    }
    cellSize_ = size;
    grid_.SetCellSize(size);
}

// The table is kept symmetric so that a lookup works in either order: ignoring 3 and 5 sets bit 5
// of entry 3 and bit 3 of entry 5. The unsigned 1u matters for layer 31, whose bit is the sign bit
// of an int.
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error(fmt::format("Physics.IgnoreLayerCollision: layers must be 0 to 31, not {} and {}", layer1, layer2));
        return;
    }
    if (ignore) {
        ignore_[layer1] |= 1u << layer2;
        ignore_[layer2] |= 1u << layer1;
    } else {
        ignore_[layer1] &= ~(1u << layer2);
        ignore_[layer2] &= ~(1u << layer1);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // A layer outside 0 to 31 is never ignored, so LayersSee answers true for it.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (ignore_[layer1] & (1u << layer2)) != 0;
}

bool PhysicsWorld::LayersSee(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }

// Flagged contacts stay in the list until the next DiffContacts, so the size of contacts_ can be
// larger than this count.
std::size_t PhysicsWorld::ContactCount() const {
    return static_cast<std::size_t>(
        std::count_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return !c.Removed; }));
}

// --- registration ---

void PhysicsWorld::Add(Collider* collider) {
    // A slot of 0 or more means already listed, which makes a second Add do nothing.
    if (collider->slot_ >= 0) return;
    collider->slot_ = static_cast<int>(colliders_.size());
    collider->world_ = this;
    colliders_.push_back(collider);
    collider->gridId_ = grid_.Add(collider);
    ResolveBody(*collider);
    // A character controller turns the other colliders on its object into bodies when no rigidbody
    // claims them, so those registered earlier are resolved again.
    if (dynamic_cast<CharacterController*>(collider)) {
        for (auto& comp : collider->GetGameObject()->Components()) {
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->IsInWorld()) ResolveBody(*c);
        }
    }
}

void PhysicsWorld::Remove(Collider* collider) {
    if (collider->slot_ < 0) return;
    // The collider leaves the list and the grid before any handler runs, so a query made from an
    // Exit handler no longer finds it.
    Unlist(collider);

    std::vector<Ref<Collider>> others;
    for (Contact& c : contacts_) {
        if (c.Removed || (c.A != collider && c.B != collider)) continue;
        // Flagged and not erased: contacts_ must stay sorted for FindContact, and this can run
        // from a handler inside Dispatch. The flag also tells DiffContacts that the Exit has been
        // dealt with here.
        c.Removed = true;
        others.emplace_back(c.A == collider ? c.B : c.A);
    }
    GameObject* go = collider->GetGameObject();
    if (go && dynamic_cast<CharacterController*>(collider)) {
        for (auto& comp : go->Components()) {
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->IsInWorld()) ResolveBody(*c);
        }
    }
    if (others.empty() || !go) return;
    // Exits for what it touched: the other side always, its own side while its object is still active
    // and staying (a destroyed object gets no further calls).
    Ref<Collider> self(collider);
    // Each handler may destroy either collider, so both references are checked again before each
    // of the two calls. The walk uses the local list because a handler may also change contacts_.
    for (auto& other : others) {
        if (Collider* o = other.Get(); o && self) Deliver(*o, *collider, EventKind::Exit);
        if (Collider* o = other.Get(); o && self) Deliver(*collider, *o, EventKind::Exit);
    }
}

// Removal takes constant time: the last collider moves into the freed slot. With slots 0 to 4 and
// slot 1 removed, the one from 4 gets slot 1. The -1 has to be written after the move, because a
// collider that is itself the last one has just been given its old slot again.
void PhysicsWorld::Unlist(Collider* collider) {
    auto slot = static_cast<std::size_t>(collider->slot_);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = static_cast<int>(slot);
    colliders_.pop_back();
    collider->slot_ = -1;
    grid_.Remove(collider->gridId_);
    collider->gridId_ = ColliderGrid::NONE;
}

// The silent counterpart of Remove: contacts are flagged but no Exit is delivered and no other
// collider is resolved again. Enter and Stay events still waiting in Dispatch are dropped through
// the same flag.
void PhysicsWorld::Forget(Collider* collider) {
    if (collider->slot_ < 0) return;
    Unlist(collider);
    for (Contact& c : contacts_) {
        if (c.A == collider || c.B == collider) c.Removed = true;
    }
}

// Colliders below the body's object may have had no body, or one further up, so they choose again
// once this one is listed.
void PhysicsWorld::AddBody(Rigidbody* body) {
    if (body->slot_ >= 0) return;
    body->slot_ = static_cast<int>(bodies_.size());
    body->world_ = this;
    bodies_.push_back(body);
    ResolveBodiesUnder(body->GetGameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    if (body->slot_ < 0) return;
    auto slot = static_cast<std::size_t>(body->slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int>(slot);
    bodies_.pop_back();
    // The slot is cleared before the colliders resolve again, so that they choose from the list
    // without this body.
    body->slot_ = -1;
    if (body->GetGameObject()) ResolveBodiesUnder(body->GetGameObject());
}

// Unlists the body as RemoveBody does but leaves the colliders alone; they hold it through a
// reference that BuildProxies reads with Get().
void PhysicsWorld::ForgetBody(Rigidbody* body) {
    if (body->slot_ < 0) return;
    auto slot = static_cast<std::size_t>(body->slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int>(slot);
    bodies_.pop_back();
    body->slot_ = -1;
}

// The nearest rigidbody wins, searched from the collider's own object up through its parents.
// Without one, a character controller on the same object still makes the collider a body, but
// parents aren't searched for that. In that case isBody_ is true while body_ stays empty, so code
// that reads body_ must allow for null.
void PhysicsWorld::ResolveBody(Collider& collider) {
    collider.body_.Reset();
    collider.isBody_ = false;
    const GameObject* self = collider.GetGameObject();
    for (const GameObject* go = self; go; go = go->Parent()) {
        bool found = false;
        for (auto& comp : go->Components()) {
            if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->IsInWorld()) {
                collider.body_ = b;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    collider.isBody_ = collider.body_.IsAlive();
    if (!collider.isBody_ && self) {
        for (auto& comp : self->Components()) {
            if (auto* cc = dynamic_cast<CharacterController*>(comp.get()); cc && cc->IsInWorld()) {
                collider.isBody_ = true;
                break;
            }
        }
    }
}

// Colliders with a nearer body of their own settle on it again, since ResolveBody starts at the
// collider's object and not at this root.
void PhysicsWorld::ResolveBodiesUnder(GameObject* root) {
    if (!root) return;
    root->Walk(true, [this](const GameObject& go) {
        for (auto& comp : go.Components()) {
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->IsInWorld()) ResolveBody(*c);
        }
        return true;
    });
}

// --- the fixed step ---

void PhysicsWorld::Step(float dt) {
    // A handler that triggers a step would have DiffContacts clear events_ while Dispatch is
    // walking it, so a nested step does nothing.
    if (dispatching_) return;
    Integrate(dt);
    BuildProxies();
    FindPairs();
    DiffContacts();
    Dispatch();
}

void PhysicsWorld::Integrate(float dt) {
    // The bodies sweep against the colliders as they were when the step began: refreshing the grid
    // after every moved body would make the step quadratic.
    grid_.Refresh();
    // While the flag is set, SweepSolid and Depenetrate skip their own grid refresh. The guard
    // object clears it on each way out, an exception included; left set, later sweeps outside the
    // step would use old shapes.
    integrating_ = true;
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{integrating_};
    for (Rigidbody* b : bodies_) {
        Transform* t = b->GetTransform();
        if (!t) continue;
        // The rotation is applied before the movement, so that MoveBody computes the body's shape
        // with the new orientation.
        if (b->hasTargetRotation_) t->SetRotation(b->targetRotation_);
        if (b->hasTargetPosition_) t->SetPosition(b->targetPosition_);
        if (!b->IsKinematic) {
            // A pending velocity change counts in full whatever the step length, while a pending
            // acceleration is scaled by dt.
            b->Velocity += b->pendingVelocityChange_ + b->pendingAcceleration_ * dt;
            if (b->UseGravity) b->Velocity += Gravity * dt;
            // Dividing keeps the factor between 0 and 1 for any positive drag, so drag can't
            // reverse the motion. A drag of 5 with dt 0.02 gives 1 / 1.1, about 0.91; a drag of
            // 100 gives 1 / 3, where 1 - Drag * dt would be -1.
            if (b->Drag > 0) b->Velocity *= 1.0f / (1.0f + b->Drag * dt);
            // A target position replaces the movement by velocity for this step, without a sweep,
            // though Velocity has still taken in forces, gravity and drag.
            if (!b->hasTargetPosition_) {
                const Collider* solid = SolidColliderOf(*b);
                const Vector3 motion = solid ? MoveBody(*b, *solid, dt) : b->Velocity * dt;
                t->SetPosition(t->Position() + motion);
            }
        }
        // Also cleared for kinematic bodies, so that requests made while kinematic don't pile up
        // and act at once when the body is released.
        b->pendingVelocityChange_ = Vector3(0.0f);
        b->pendingAcceleration_ = Vector3(0.0f);
        b->hasTargetPosition_ = false;
        b->hasTargetRotation_ = false;
    }
}

// Looks at the body's own object alone and takes the first solid collider there, so colliders on
// children don't hold the body back. When it returns null, Integrate moves the body by Velocity *
// dt without any sweep.
const Collider* PhysicsWorld::SolidColliderOf(const Rigidbody& body) const {
    const GameObject* go = body.GetGameObject();
    if (!go) return nullptr;
    for (const auto& comp : go->Components()) {
        const auto* c = dynamic_cast<const Collider*>(comp.get());
        if (c && c->IsInWorld() && !c->IsTrigger && !dynamic_cast<const CharacterController*>(c)) return c;
    }
    return nullptr;
}

// Returns the displacement for the caller to apply and changes body.Velocity on the way. Each
// round sweeps, advances to just before the surface and turns the rest of the motion along it, up
// to BODY_SLIDES times, after which the unspent motion is dropped. Depenetrate then pushes out
// what still overlaps.
Vector3 PhysicsWorld::MoveBody(Rigidbody& body, const Collider& solid, float dt) {
    Vector3& v = body.Velocity;
    if (!Finite(v)) return v * dt;
    physics::WorldShape shape = solid.ComputeWorldShape();
    Vector3 moved(0.0f);
    Vector3 remaining = v * dt;
    // Takes the speed into a surface away, and friction from the speed along it in proportion.
    auto meet = [&v](Vector3 n) {
        // With v = (3, -2, 0), n = (0, 1, 0) and a BODY_FRICTION of 0.5, into is -2, v becomes (3,
        // 0, 0) and the loss is 1, which leaves (2, 0, 0). When the loss reaches the sliding
        // speed, the slide stops entirely; that branch also avoids dividing by a zero speed.
        const float into = glm::dot(v, n);
        if (into >= 0.0f) return;
        v -= n * into;
        const Vector3 along = v - n * glm::dot(v, n);
        const float speed = glm::length(along);
        const float loss = -into * BODY_FRICTION;
        v -= speed <= loss ? along : along * (loss / speed);
    };
    for (int i = 0; i < BODY_SLIDES; ++i) {
        const float len = glm::length(remaining);
        if (len < 1e-6f) break;
        const Vector3 dir = remaining / len;
        physics::SweepResult hit;
        // Looking a skin further keeps a resting body in touch with what it lies on.
        if (!SweepSolid(shape, dir, len + BODY_SKIN, solid, hit)) {
            shape.Translate(remaining);
            moved += remaining;
            break;
        }
        // Stops one skin short of the surface. With len 0.5, a skin of 0.01 and a hit at 0.3, the
        // step is 0.29 and 0.21 is left to slide. The lower clamp keeps a body already within the
        // skin from moving backward, the upper one keeps the longer sweep from adding distance.
        const float step = std::clamp(hit.Distance - BODY_SKIN, 0.0f, len);
        shape.Translate(dir * step);
        moved += dir * step;
        meet(hit.Normal);
        remaining = dir * (len - step);
        // Takes out just the part that points into the surface; motion leading away from it has a
        // positive dot product and is kept.
        remaining -= hit.Normal * std::min(0.0f, glm::dot(remaining, hit.Normal));
    }
    pushNormals_.clear();
    moved += Depenetrate(shape, solid, BODY_SKIN, &pushNormals_);
    // Speed toward the surfaces that pushed the body out is removed as well, or the body would
    // drive into them again in the next step.
    for (Vector3 n : pushNormals_) meet(n);
    return moved;
}

void PhysicsWorld::BuildProxies() {
    // The query grid keeps every collider's world shape made from its current pose and shape fields,
    // and a refresh remakes only what changed since the last one (by now mostly the bodies just
    // moved), so the step copies the grid's shapes instead of working each one out again.
    grid_.Refresh();
    // Resizing without clearing reuses the storage, so each field has to be written below or it
    // keeps the value of an earlier step. A proxy's index equals its collider's slot.
    proxies_.resize(colliders_.size());
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        Proxy& p = proxies_[i];
        p.Shape = grid_.Tracks(c->gridId_) ? grid_.Shape(c->gridId_) : c->ComputeWorldShape();
        p.Owner = c;
        p.Object = c->GetGameObject();
        p.Body = c->body_.Get();
        p.Id = static_cast<std::uint32_t>(c->GetInstanceID());
        p.Layer = p.Object ? p.Object->Layer() : 0;
        p.Trigger = c->IsTrigger;
        p.IsBody = c->isBody_;
    }
}

// Expects a pair that has passed the cheap checks and does the exact overlap test. The owner with
// the smaller id becomes A, in line with the key, so a pair lists its sides the same way in each
// step.
void PhysicsWorld::TestPair(std::uint32_t i, std::uint32_t j) {
    const Proxy& a = proxies_[i];
    const Proxy& b = proxies_[j];
    if (!physics::Overlaps(a.Shape, b.Shape)) return;
    bool aFirst = a.Id < b.Id;
    next_.push_back(Contact{PairKey(a.Id, b.Id), aFirst ? a.Owner : b.Owner, aFirst ? b.Owner : a.Owner, false});
}

void PhysicsWorld::FindPairs() {
    cells_.clear();
    oversize_.clear();
    others_.clear();
    finiteBodies_.clear();
    finiteTriggers_.clear();
    next_.clear();
    const float inv = 1.0f / cellSize_;
    auto interesting = [this](const Proxy& a, const Proxy& b) {
        // A pair needs a trigger on one side and a body on either side, and must not belong to one
        // object or one rigidbody. The null check on Body matters: two character controllers both
        // have a null Body and would otherwise pass for parts of the same one. The bounds test
        // comes last, after the plain field comparisons.
        return (a.Trigger || b.Trigger) && (a.IsBody || b.IsBody) && a.Object != b.Object &&
               !(a.Body && a.Body == b.Body) && LayersSee(a.Layer, b.Layer) && physics::BoundsOverlap(a.Shape, b.Shape);
    };
    struct CellRange {
        std::int64_t Lx, Lz, Hx, Hz;
    };
    auto rangeOf = [inv](const Proxy& p) {
        return CellRange{CellCoord(p.Shape.Min.x, inv), CellCoord(p.Shape.Min.z, inv), CellCoord(p.Shape.Max.x, inv),
                         CellCoord(p.Shape.Max.z, inv)};
    };
    // Boxes around all filed bodies and around those that are triggers: a collider without a body
    // that misses the box of the bodies it can meet meets none of them.
    struct Box {
        // The box starts inside out, so that the first Add sets it exactly and an empty box meets
        // nothing.
        Vector3 Min{std::numeric_limits<float>::infinity()};
        Vector3 Max{-std::numeric_limits<float>::infinity()};
        void Add(const physics::WorldShape& s) {
            Min = glm::min(Min, s.Min);
            Max = glm::max(Max, s.Max);
        }
        bool Meets(const physics::WorldShape& s) const {
            return s.Min.x <= Max.x && s.Max.x >= Min.x && s.Min.y <= Max.y && s.Max.y >= Min.y && s.Min.z <= Max.z &&
                   s.Max.z >= Min.z;
        }
    };
    Box bodies;
    Box triggerBodies;
    // Fewer than this many cells across on both axes cannot reach the per-collider limit.
    const float smallSpan = static_cast<float>(static_cast<int>(std::sqrt(MAX_CELLS_PER_COLLIDER)) - 2);
    // Every pair that can meet holds a body, so only the bodies are filed in cells; the others look
    // up the cells they cover.
    for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        // A shape with an infinite or NaN bound enters none of the lists and so has no pairs in
        // this step; contacts it had before end with an Exit.
        if (!Finite(p.Shape.Min) || !Finite(p.Shape.Max)) continue;
        if (p.IsBody) finiteBodies_.push_back(i);
        if (p.Trigger) finiteTriggers_.push_back(i);
        // An extent of w cells touches at most floor(w) + 2 cells on an axis. If
        // MAX_CELLS_PER_COLLIDER were 64, smallSpan would be 6, and a span below that covers at
        // most 7 by 7 = 49 cells. Most of the work of counting cells can thus be skipped for small
        // shapes.
        const bool small =
            (p.Shape.Max.x - p.Shape.Min.x) * inv < smallSpan && (p.Shape.Max.z - p.Shape.Min.z) * inv < smallSpan;
        if (!small) {
            const CellRange r = rangeOf(p);
            if ((r.Hx - r.Lx + 1) * (r.Hz - r.Lz + 1) > MAX_CELLS_PER_COLLIDER) {
                oversize_.push_back(i);
                // Not filed in cells and not added to the boxes, but its index is already in the
                // finite lists, so the loop over oversize_ can find it from either side.
                continue;
            }
        }
        if (!p.IsBody) {
            others_.push_back(i);
            continue;
        }
        const std::uint32_t kind = (p.Trigger ? KIND_TRIGGER : 0u) | KIND_BODY;
        bodies.Add(p.Shape);
        if (p.Trigger) triggerBodies.Add(p.Shape);
        const CellRange r = rangeOf(p);
        for (std::int64_t x = r.Lx; x <= r.Hx; ++x) {
            for (std::int64_t z = r.Lz; z <= r.Hz; ++z) cells_.push_back(CellEntry{PackCell(x, z), i, kind});
        }
    }
    // Counting sort of the body entries into hashed buckets, and inside a bucket by kind: linear in
    // the number of entries. A bucket can hold more than one cell; only entries of the same cell are
    // paired, and only kinds that make a trigger and a body between them: a crowd of plain solids
    // and triggers without bodies costs no pair tests.
    constexpr std::uint32_t KINDS = 4;
    // Stays a power of two for the mask, with at least two buckets per entry: 100 entries need
    // 200, so 64 doubles to 128 and then to 256.
    std::uint32_t bucketCount = 64;
    while (bucketCount < cells_.size() * 2) bucketCount <<= 1;
    const std::uint32_t mask = bucketCount - 1;
    auto slotOf = [mask](std::uint64_t key, std::uint32_t kind) { return BucketOf(key, mask) * KINDS + kind; };
    // Counts go one place higher than their slot, so that the running sum turns them into start
    // positions. Slot counts of 2, 0 and 3 give 0, 2, 0, 3 and then 0, 2, 2, 5. Placing the
    // entries moves each start on to its slot's end, leaving 2, 2, 5, 5.
    buckets_.assign(bucketCount * KINDS + 1, 0);
    for (const CellEntry& e : cells_) ++buckets_[slotOf(e.Key, e.Kind) + 1];
    for (std::uint32_t s = 0; s < bucketCount * KINDS; ++s) buckets_[s + 1] += buckets_[s];
    sorted_.resize(cells_.size());
    for (const CellEntry& e : cells_) sorted_[buckets_[slotOf(e.Key, e.Kind)]++] = e;
    // buckets_[s] now ends slot s; slot s starts where slot s - 1 ends.
    auto first = [&](std::uint32_t slot) { return slot == 0 ? 0u : buckets_[slot - 1]; };
    // A pair sharing several cells is tested only in the cell of its overlap's lowest corner.
    auto pairIn = [&](std::uint64_t key, std::uint32_t i, std::uint32_t j) {
        const Proxy& pi = proxies_[i];
        const Proxy& pj = proxies_[j];
        if (!interesting(pi, pj)) return;
        // With cells of size 1, spans of 0.2 to 2.5 and 1.4 to 3.0 share cells 1 and 2. The corner
        // is 1.4, so cell 1 runs the test and cell 2 returns. Without this check the pair would
        // enter next_ once for each shared cell. The corner goes through the same CellCoord as the
        // filing, so clamped positions agree too.
        Vector3 corner = glm::max(pi.Shape.Min, pj.Shape.Min);
        if (PackCell(CellCoord(corner.x, inv), CellCoord(corner.z, inv)) != key) return;
        TestPair(i, j);
    };
    constexpr std::uint32_t BOTH = KIND_TRIGGER | KIND_BODY;
    if (!cells_.empty()) {
        for (std::uint32_t b = 0; b < bucketCount; ++b) {
            const std::uint32_t both = b * KINDS + BOTH;
            const std::uint32_t body = b * KINDS + KIND_BODY;
            // Entries that are both trigger and body are paired among themselves, each couple once
            // through c = a + 1, and then with the plain bodies of the bucket. Two plain bodies
            // have no trigger between them and are never compared.
            for (std::uint32_t a = first(both); a < buckets_[both]; ++a) {
                for (std::uint32_t c = a + 1; c < buckets_[both]; ++c) {
                    if (sorted_[a].Key == sorted_[c].Key) pairIn(sorted_[a].Key, sorted_[a].Index, sorted_[c].Index);
                }
                for (std::uint32_t c = first(body); c < buckets_[body]; ++c) {
                    if (sorted_[a].Key == sorted_[c].Key) pairIn(sorted_[a].Key, sorted_[a].Index, sorted_[c].Index);
                }
            }
        }
    }
    // A trigger meets both kinds of body; a plain solid only bodies that are triggers.
    if (!cells_.empty()) {
        for (std::uint32_t i : others_) {
            const Proxy& p = proxies_[i];
            if (!(p.Trigger ? bodies : triggerBodies).Meets(p.Shape)) continue;
            const CellRange r = rangeOf(p);
            for (std::int64_t x = r.Lx; x <= r.Hx; ++x) {
                for (std::int64_t z = r.Lz; z <= r.Hz; ++z) {
                    const std::uint64_t key = PackCell(x, z);
                    const std::uint32_t base = BucketOf(key, mask) * KINDS;
                    // For a trigger the range runs from the plain bodies through the bodies that
                    // are triggers. It can be read in one piece because a slot lying between them
                    // could hold only triggers without a body, and those are not filed in cells.
                    const std::uint32_t from = first(base + (p.Trigger ? KIND_BODY : BOTH));
                    for (std::uint32_t c = from; c < buckets_[base + BOTH]; ++c) {
                        if (sorted_[c].Key == key) pairIn(key, i, sorted_[c].Index);
                    }
                }
            }
        }
    }
    // Colliders too large for cells are tested against every finite collider they can meet: a body
    // that is a trigger against all, a body against the triggers, anything else against the bodies.
    // Two of them are tested once, from the first.
    for (std::uint32_t o : oversize_) {
        auto test = [&](std::uint32_t j) {
            if (j == o) return;
            // oversize_ is filled with rising indices, which the binary search relies on. If j is
            // oversize too and comes before o, the pair was tested when j had its turn.
            if (j < o && std::binary_search(oversize_.begin(), oversize_.end(), j)) return;
            if (interesting(proxies_[o], proxies_[j])) TestPair(o, j);
        };
        const Proxy& po = proxies_[o];
        if (po.IsBody && po.Trigger) {
            for (std::uint32_t j = 0; j < proxies_.size(); ++j) {
                if (Finite(proxies_[j].Shape.Min) && Finite(proxies_[j].Shape.Max)) test(j);
            }
        } else {
            for (std::uint32_t j : po.IsBody ? finiteTriggers_ : finiteBodies_) test(j);
        }
    }
    // DiffContacts merges by key and FindContact searches by halves, and both need this order.
    std::sort(next_.begin(), next_.end(), [](const Contact& a, const Contact& b) { return a.Key < b.Key; });
}

// Merges two lists sorted by key in a single pass. Old keys 3 and 5 against new keys 5 and 9 give
// Exit for 3, Stay for 5 and Enter for 9.
void PhysicsWorld::DiffContacts() {
    events_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts_.size() || j < next_.size()) {
        if (j == next_.size() || (i < contacts_.size() && contacts_[i].Key < next_[j].Key)) {
            const Contact& c = contacts_[i++];
            // A flagged contact gets no event, since Remove has delivered its Exit or Forget has
            // dropped it silently.
            if (!c.Removed) events_.push_back(Event{EventKind::Exit, c.Key, c.A, c.B});
        } else if (i == contacts_.size() || next_[j].Key < contacts_[i].Key) {
            const Contact& c = next_[j++];
            events_.push_back(Event{EventKind::Enter, c.Key, c.A, c.B});
        } else {
            const Contact& c = next_[j++];
            // A pair flagged since the last step but overlapping again, as after a collider was
            // removed and added back, starts afresh with Enter instead of Stay.
            bool wasRemoved = contacts_[i++].Removed;
            events_.push_back(Event{wasRemoved ? EventKind::Enter : EventKind::Stay, c.Key, c.A, c.B});
        }
    }
    // Done before Dispatch, so handlers and FindContact see this step's pairs. The old list's
    // storage serves the next step.
    contacts_.swap(next_);
    next_.clear();
}

// The pointer leads into contacts_ and is good until that list changes.
const PhysicsWorld::Contact* PhysicsWorld::FindContact(std::uint64_t key) const {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, std::uint64_t k) { return c.Key < k; });
    return it != contacts_.end() && it->Key == key ? &*it : nullptr;
}

void PhysicsWorld::Dispatch() {
    dispatching_ = true;
    for (std::size_t k = 0; k < events_.size(); ++k) {
        const EventKind kind = events_[k].Kind;
        const std::uint64_t key = events_[k].Key;
        // Evaluated again before the second call, because the first handler may destroy or remove
        // either side. An Exit needs both colliders to exist and nothing more, as its pair is no
        // longer in contacts_; Enter and Stay also need a contact that is not flagged.
        auto live = [&]() -> bool {
            if (!events_[k].A || !events_[k].B) return false;
            if (kind == EventKind::Exit) return true;
            const Contact* c = FindContact(key);
            return c && !c->Removed;
        };
        if (live()) Deliver(*events_[k].A, *events_[k].B, kind);
        if (live()) Deliver(*events_[k].B, *events_[k].A, kind);
    }
    events_.clear();
    dispatching_ = false;
}

void PhysicsWorld::Deliver(Collider& receiver, Collider& other, EventKind kind) {
    GameObject* go = receiver.GetGameObject();
    // An inactive receiver, or one with a destroy request on itself or a parent, gets no calls.
    if (!go || !go->ActiveInHierarchy() || GoingAway(go)) return;
    Ref<Collider> otherRef(&other);
    auto callAll = [&](GameObject* target) {
        Ref<GameObject> targetRef(target);
        // Walks by index and reads the size anew each time, because a handler may add or remove
        // components and so invalidate iterators. The object itself is checked again for the same
        // reason.
        for (std::size_t i = 0; targetRef && i < target->Components().size(); ++i) {
            Component* comp = target->Components()[i].get();
            if (!comp->GetType().IsBehaviour) continue;
            auto* b = static_cast<Behaviour*>(comp);
            if (b->IsDestroyRequested()) continue;
            // Fetched again for each behaviour: an earlier handler may have destroyed the other
            // collider, and then the remaining calls are dropped.
            Collider* o = otherRef.Get();
            if (!o) return;
            const char* call = kind == EventKind::Enter ? "OnTriggerEnter"
                               : kind == EventKind::Stay ? "OnTriggerStay"
                                                         : "OnTriggerExit";
            Engine::RunComponentCall(b, call, [&] {
                if (kind == EventKind::Enter) {
                    b->OnTriggerEnter(*o);
                } else if (kind == EventKind::Stay) {
                    b->OnTriggerStay(*o);
                } else {
                    b->OnTriggerExit(*o);
                }
            });
        }
    };
    Ref<Collider> self(&receiver);
    Rigidbody* body = receiver.body_.Get();
    GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
    callAll(go);
    // Behaviours on the rigidbody's object hear about child colliders too. When the body sits on
    // the receiver's own object they have been called already and are not called twice.
    if (bodyObject && bodyObject != go && self && !GoingAway(bodyObject) && bodyObject->ActiveInHierarchy()) {
        callAll(bodyObject);
    }
}

// --- queries ---

bool PhysicsWorld::Hits(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const {
    const GameObject* go = c.GetGameObject();
    int layer = go ? go->Layer() : 0;
    // The mask is made unsigned so that bit 31 can be tested like the others. An object whose
    // layer is outside 0 to 31 is never hit, whatever the mask.
    if (layer < 0 || layer > 31 || (static_cast<std::uint32_t>(layerMask) & (1u << layer)) == 0) return false;
    if (!c.IsTrigger) return true;
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && QueriesHitTriggers);
}

// Queries look only at the grid's candidates. Where hits tie, the collider registered first wins, and
// "All" results list colliders in registration order before sorting, so the answers do not depend on
// the order the grid hands candidates out.

void PhysicsWorld::SortBySlot(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.HitCollider->slot_ < b.HitCollider->slot_; });
    SortHits(hits);
}

// Keeps the nearest hit in `best`, which starts at maxDistance and shrinks as hits come in; its
// address goes to the candidate walk as well. `hit` may be null for a plain yes or no, and is left
// unwritten on a miss.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    Vector3 dir;
    if (!ValidDirection(direction, maxDistance, dir) || !Finite(origin)) return false;
    grid_.Refresh();
    bool found = false;
    float best = maxDistance;
    int bestSlot = 0;
    grid_.Candidates(origin, origin, dir, maxDistance, &best, [&](std::uint32_t id) {
        Collider* c = grid_.Owner(id);
        if (!Hits(*c, layerMask, triggers)) return;
        float d;
        Vector3 n;
        if (!physics::RayCast(grid_.Shape(id), origin, dir, best, d, n)) return;
        // The test for `found` lets a first hit at exactly maxDistance through. After that an
        // equal distance wins only with a lower slot, so the order of candidates doesn't matter.
        if (found && (d > best || (d == best && c->slot_ > bestSlot))) return;
        found = true;
        best = d;
        bestSlot = c->slot_;
        if (hit) *hit = MakeHit(c, origin + dir * d, n, d);
    });
    return found;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir;
    if (!ValidDirection(direction, maxDistance, dir) || !Finite(origin)) return 0;
    grid_.Refresh();
    // Passes null where Raycast passes `best`, since hits beyond the nearest are wanted too.
    grid_.Candidates(origin, origin, dir, maxDistance, nullptr, [&](std::uint32_t id) {
        Collider* c = grid_.Owner(id);
        if (!Hits(*c, layerMask, triggers)) return;
        float d;
        Vector3 n;
        if (physics::RayCast(grid_.Shape(id), origin, dir, maxDistance, d, n)) {
            out.push_back(MakeHit(c, origin + dir * d, n, d));
        }
    });
    SortBySlot(out);
    return static_cast<int>(out.size());
}

bool PhysicsWorld::ShapeCast(const physics::WorldShape& shape, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers, RaycastHit* hit) {
    Vector3 dir;
    if (!ValidDirection(direction, maxDistance, dir) || !Finite(shape.Center)) return false;
    // An unlimited cast is cut to LONGEST_SWEEP, so shape casts report nothing beyond 1,000,000
    // units even when the caller allows more.
    float reach = std::min(maxDistance, LONGEST_SWEEP);
    Vector3 min, max;
    SweptBounds(shape, dir, reach, min, max);
    grid_.Refresh();
    bool found = false;
    float best = reach;
    int bestSlot = 0;
    grid_.Candidates(shape.Min, shape.Max, dir, reach, &best, [&](std::uint32_t id) {
        Collider* c = grid_.Owner(id);
        if (!Hits(*c, layerMask, triggers)) return;
        const physics::WorldShape& target = grid_.Shape(id);
        if (!BoxesOverlap(min, max, target)) return;
        physics::SweepResult r = physics::Sweep(shape, dir, best, target);
        // Colliders that the shape already overlaps at the start are passed over, so the nearest
        // one ahead can still be found.
        if (!r.Hit || r.StartsInside) return;
        if (found && (r.Distance > best || (r.Distance == best && c->slot_ > bestSlot))) return;
        found = true;
        best = r.Distance;
        bestSlot = c->slot_;
        if (hit) *hit = MakeHit(c, r.Point, r.Normal, r.Distance);
    });
    return found;
}

int PhysicsWorld::ShapeCastAll(const physics::WorldShape& shape, Vector3 direction, float maxDistance, int layerMask,
                               QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir;
    if (!ValidDirection(direction, maxDistance, dir) || !Finite(shape.Center)) return 0;
    float reach = std::min(maxDistance, LONGEST_SWEEP);
    Vector3 min, max;
    SweptBounds(shape, dir, reach, min, max);
    grid_.Refresh();
    grid_.Candidates(shape.Min, shape.Max, dir, reach, nullptr, [&](std::uint32_t id) {
        Collider* c = grid_.Owner(id);
        if (!Hits(*c, layerMask, triggers)) return;
        const physics::WorldShape& target = grid_.Shape(id);
        if (!BoxesOverlap(min, max, target)) return;
        physics::SweepResult r = physics::Sweep(shape, dir, reach, target);
        if (!r.Hit) return;
        // A shape that starts inside a collider has no first point of contact, so its own centre
        // stands in.
        out.push_back(MakeHit(c, r.StartsInside ? shape.Center : r.Point, r.Normal, r.Distance));
    });
    SortBySlot(out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::Overlap(const physics::WorldShape& shape, int layerMask, QueryTriggerInteraction triggers,
                          std::vector<Collider*>& out) {
    out.clear();
    if (!Finite(shape.Min) || !Finite(shape.Max)) return 0;
    grid_.Refresh();
    // With a zero direction and distance the sweep shrinks to the box itself, and the candidates
    // are those around it.
    grid_.Candidates(shape.Min, shape.Max, Vector3(0.0f), 0.0f, nullptr, [&](std::uint32_t id) {
        Collider* c = grid_.Owner(id);
        if (!Hits(*c, layerMask, triggers)) return;
        if (physics::Overlaps(shape, grid_.Shape(id))) out.push_back(c);
    });
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
    return static_cast<int>(out.size());
}

// Decides what stops a moving collider: another solid on a different object, not part of the same
// rigidbody, on a layer that sees the mover's. Unlike the trigger pairs, the other side needs no
// body, so static geometry blocks.
bool PhysicsWorld::Blocks(const Collider& c, const Collider& self, const GameObject* own, int layer) const {
    if (&c == &self || c.IsTrigger || c.GetGameObject() == own) return false;
    if (const Rigidbody* body = self.body_.Get(); body && c.body_.Get() == body) return false;
    return LayersSee(layer, c.GetGameObject() ? c.GetGameObject()->Layer() : 0);
}

// Expects a direction of length 1, as MoveBody passes, because it isn't normalized here and the
// distances are measured along it.
bool PhysicsWorld::SweepSolid(const physics::WorldShape& shape, Vector3 direction, float maxDistance,
                              const Collider& self, physics::SweepResult& result) {
    result = physics::SweepResult{};
    const GameObject* own = self.GetGameObject();
    int layer = own ? own->Layer() : 0;
    Vector3 min, max;
    SweptBounds(shape, direction, maxDistance, min, max);
    if (!integrating_) grid_.Refresh();
    float best = maxDistance;
    int bestSlot = 0;
    grid_.Candidates(shape.Min, shape.Max, direction, maxDistance, &best, [&](std::uint32_t id) {
        Collider* c = grid_.Owner(id);
        if (!Blocks(*c, self, own, layer)) return;
        const physics::WorldShape& target = grid_.Shape(id);
        if (!BoxesOverlap(min, max, target)) return;
        physics::SweepResult r = physics::Sweep(shape, direction, maxDistance, target);
        // An overlap at the start doesn't count as a hit, or a body stuck in a wall could not move
        // out. Depenetrate deals with such overlaps.
        if (!r.Hit || r.StartsInside) return;
        if (result.Hit && (r.Distance > result.Distance || (r.Distance == result.Distance && c->slot_ > bestSlot))) {
            return;
        }
        result = r;
        best = r.Distance;
        bestSlot = c->slot_;
    });
    return result.Hit;
}

// Moves `shape` in place and returns the sum of the pushes, which the caller has to add to its own
// position. When `normals` is given, each push appends its normal, so one surface can appear more
// than once.
Vector3 PhysicsWorld::Depenetrate(physics::WorldShape& shape, const Collider& self, float skin,
                                  std::vector<Vector3>* normals) {
    const GameObject* own = self.GetGameObject();
    int layer = own ? own->Layer() : 0;
    Vector3 total(0.0f);
    if (!integrating_) grid_.Refresh();
    // The solid colliders near the shape (pushes stay within a few skins), in world order.
    nearby_.clear();
    // The margin widens the search so that colliders a push may reach are already in the list,
    // which is gathered once: a skin of 0.01 gives 0.14 on each side.
    const Vector3 margin(4.0f * skin + 0.1f);
    grid_.Candidates(shape.Min - margin, shape.Max + margin, Vector3(0.0f), 0.0f, nullptr, [&](std::uint32_t id) {
        Collider* c = grid_.Owner(id);
        if (Blocks(*c, self, own, layer)) nearby_.push_back(c);
    });
    std::sort(nearby_.begin(), nearby_.end(), [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
    // A push out of one collider can lead into another, so the list is gone through up to four
    // times, ending early when a pass pushes nothing.
    for (int iteration = 0; iteration < 4; ++iteration) {
        bool pushed = false;
        for (Collider* c : nearby_) {
            const physics::WorldShape& target = grid_.Shape(c->gridId_);
            if (!physics::BoundsOverlap(shape, target)) continue;
            physics::ShapeContact contact = physics::Distance(shape, target);
            if (contact.Distance >= 0) continue;
            // The distance is negative while overlapping, so subtracting it adds the depth: a skin
            // of 0.01 and a distance of -0.03 give a push of 0.04, which leaves a gap of one skin.
            Vector3 push = contact.Normal * (skin - contact.Distance);
            shape.Translate(push);
            total += push;
            pushed = true;
            if (normals) normals->push_back(contact.Normal);
        }
        if (!pushed) break;
    }
    return total;
}

}  // namespace quillon::platform
