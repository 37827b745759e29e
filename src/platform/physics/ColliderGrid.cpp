/*
 * Keeps a cached world shape for each registered collider and files it under the ground-plane
 * cells it covers. Adding only reserves an id; the shape is made and filed by the next Refresh,
 * which must therefore run before a query reads the grid. Refresh finds stale entries by comparing
 * versions and copied fields, Remake rebuilds them, and Unfile and File move them between cells
 * when their cell range changes. An id indexes the watch and entry arrays alike, so the two must
 * grow and be reset together.
 */
#include "platform/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Pose.h"
#include "platform/physics/SphereCollider.h"

namespace quillon::platform {

namespace {

// Bounds cell indices so that the cast to a 32-bit integer is defined and the cell count of the
// widest rectangle still fits in 64 bits.
constexpr std::int32_t CELL_LIMIT = (1 << 20) - 1;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Rounds down rather than toward zero, so cells keep one width across the origin: with cell size
// 4, 9 falls in cell 2 and -1 in cell -1.
std::int32_t ColliderGrid::Cell(double v) const {
    double c = std::floor(v * perCell_);
    if (!(c > -CELL_LIMIT)) return -CELL_LIMIT;  // NaN lands here too
    if (c > CELL_LIMIT) return CELL_LIMIT;
    return static_cast<std::int32_t>(c);
}

// Gives each query its own stamp, so an entry lying in several cells is visited once. When the
// counter wraps, old stamps are wiped, since one could equal a new mark; 0 is never handed out
// because fresh entries carry it.
std::uint32_t ColliderGrid::NextMark() {
    if (++mark_ == 0) {
        for (Entry& e : entries_) e.Mark = 0;
        mark_ = 1;
    }
    return mark_;
}

std::uint32_t ColliderGrid::Add(Collider* collider) {
    std::uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
        watch_.emplace_back();
    }
    entries_[id] = Entry{};
    entries_[id].Owner = collider;
    Watch& w = watch_[id];
    w = Watch{};
    w.Owner = collider;
    w.T = collider->GetTransform();
    // A type matching none of these stays Kind::Other, whose size fields the grid cannot compare.
    if (dynamic_cast<BoxCollider*>(collider)) {
        w.ShapeKind = Kind::Box;
    } else if (dynamic_cast<SphereCollider*>(collider)) {
        w.ShapeKind = Kind::Sphere;
    } else if (dynamic_cast<CapsuleCollider*>(collider)) {
        w.ShapeKind = Kind::Capsule;
    } else if (dynamic_cast<CharacterController*>(collider)) {
        w.ShapeKind = Kind::Controller;
    }
    // Lets the short path of Refresh find this entry even when no transform or shape field has
    // changed.
    added_.push_back(id);
    ++live_;
    return id;
}

// Ignores an id that is out of range or already removed, so a second call cannot put the same id
// on the free list twice. The id may still sit in added_, which Refresh tolerates.
void ColliderGrid::Remove(std::uint32_t id) {
    if (id >= entries_.size() || !entries_[id].Owner) return;
    // Must come before the reset, because it finds the cells through the range stored in the
    // entry.
    Unfile(id);
    entries_[id] = Entry{};
    watch_[id] = Watch{};
    free_.push_back(id);
    --live_;
}

// Refiles the stored shapes without rebuilding them, as only the cell ranges depend on the size.
// The size must be above zero because it is inverted. Entries not yet made are skipped and get
// filed by the next Refresh.
void ColliderGrid::SetCellSize(float size) {
    cellSize_ = size;
    perCell_ = 1.0 / size;
    cells_.clear();
    always_.clear();
    hasFiled_ = false;
    for (std::uint32_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        e.Filed = false;
        e.Oversize = false;
        if (e.Owner && watch_[id].Valid) File(id);
    }
}

// Whether the shape fields the entry was made from are still the collider's.
bool ColliderGrid::ShapeFresh(const Watch& w) {
    if (!w.Valid) return false;
    const Source& f = w.From;
    const Collider* c = w.Owner;
    switch (w.ShapeKind) {
        case Kind::Box:
            return c->Center == f.Center && static_cast<const BoxCollider*>(c)->Size == f.Params;
        case Kind::Sphere:
            // Params is packed by Remake, so both must agree on the slots: radius in x, and height
            // in y for capsules and controllers.
            return c->Center == f.Center && static_cast<const SphereCollider*>(c)->Radius == f.Params.x;
        case Kind::Capsule: {
            auto* k = static_cast<const CapsuleCollider*>(c);
            return c->Center == f.Center && k->Radius == f.Params.x && k->Height == f.Params.y &&
                   k->Direction == f.Direction;
        }
        case Kind::Controller: {
            auto* k = static_cast<const CharacterController*>(c);
            return c->Center == f.Center && k->Radius == f.Params.x && k->Height == f.Params.y;
        }
        case Kind::Other:
            // With unknown inputs, such an entry is rebuilt after a write to any shape field.
            return false;
    }
    return false;
}

void ColliderGrid::Refresh() {
    const std::size_t n = watch_.size();
    const std::uint64_t epoch = Transform::ChangeEpoch();
    const std::uint64_t shapeEpoch = ShapeFieldEpoch::Value();
    const bool anyMoved = epoch != seenEpoch_;
    const bool anyShape = shapeEpoch != seenShapeEpoch_;
    if (!anyMoved && !anyShape) {
        // Nothing moved and no shape field was written: only new entries need making.
        for (std::uint32_t id : added_) {
            // An id can be listed after its collider was removed, or twice if it was reused; the
            // owner and Valid checks skip both cases.
            if (id < watch_.size() && watch_[id].Owner && !watch_[id].Valid) Remake(id);
        }
        added_.clear();
        return;
    }
    // The full pass below picks up new entries through their Valid flag, so the list is not
    // needed.
    added_.clear();
    constexpr std::size_t AHEAD = 16;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + AHEAD < n) {
            const Watch& next = watch_[i + AHEAD];
            if (next.Owner) {
                // The shape fields: `Center` and, right after the collider's own members, the
                // derived type's size fields (they may start on the next line).
                const char* fields = reinterpret_cast<const char*>(&next.Owner->Center);
                if (anyShape) {
                    __builtin_prefetch(fields);
                    __builtin_prefetch(fields + 64);
                }
                if (anyMoved) __builtin_prefetch(next.T);
            }
        }
        const Watch& w = watch_[i];
        if (!w.Owner) continue;
        // A rebuild reads the pose as well, so the version check is needed only when the shape
        // fields still match.
        if (!w.Valid || (anyShape && !ShapeFresh(w))) {
            Remake(static_cast<std::uint32_t>(i));
        } else if (anyMoved) {
            // The pose is stale when the transform or an ancestor changed since the entry was made.
            // An object that was at the top of the hierarchy then is still there unless its own
            // version moved on (taking a parent stamps it), so its own version is enough.
            const std::uint64_t version = w.Rooted ? w.T->Version() : w.T->WorldVersion();
            // A rooted entry passes 0 because it may have gained a parent since; its own version
            // would then be the wrong one to store, and Remake reads the right one.
            if (version != w.Version) Remake(static_cast<std::uint32_t>(i), w.Rooted ? 0 : version);
        }
    }
    // These are the values read before the pass, so a change made during it is noticed by the next
    // Refresh.
    seenEpoch_ = epoch;
    seenShapeEpoch_ = shapeEpoch;
}

void ColliderGrid::Remake(std::uint32_t id, std::uint64_t worldVersion) {
    Watch& w = watch_[id];
    Entry& e = entries_[id];
    Source& s = w.From;
    physics::Pose pose = physics::WorldPose(w.T);
    w.Rooted = w.T->Parent() == nullptr;
    if (w.Rooted) {
        w.Version = w.T->Version();
    } else {
        w.Version = worldVersion != 0 ? worldVersion : w.T->WorldVersion();
    }
    s.Center = w.Owner->Center;
    s.Params = Vector3(0.0f);
    s.Direction = 0;
    switch (w.ShapeKind) {
        case Kind::Box:
            s.Params = static_cast<const BoxCollider*>(w.Owner)->Size;
            break;
        case Kind::Sphere:
            s.Params.x = static_cast<const SphereCollider*>(w.Owner)->Radius;
            break;
        case Kind::Capsule: {
            auto* k = static_cast<const CapsuleCollider*>(w.Owner);
            s.Params = Vector3(k->Radius, k->Height, 0.0f);
            s.Direction = k->Direction;
            break;
        }
        case Kind::Controller: {
            auto* k = static_cast<const CharacterController*>(w.Owner);
            s.Params = Vector3(k->Radius, k->Height, 0.0f);
            break;
        }
        case Kind::Other:
            break;
    }
    w.Valid = true;
    switch (w.ShapeKind) {
        case Kind::Box:
            e.Shape = static_cast<const BoxCollider*>(w.Owner)->ShapeAt(pose);
            break;
        case Kind::Sphere:
            e.Shape = static_cast<const SphereCollider*>(w.Owner)->ShapeAt(pose);
            break;
        case Kind::Capsule:
            e.Shape = static_cast<const CapsuleCollider*>(w.Owner)->ShapeAt(pose);
            break;
        default:
            e.Shape = e.Owner->ComputeWorldShape();
            break;
    }
    const physics::WorldShape& shape = e.Shape;
    // The shape is already replaced in place, so an unchanged cell range needs no refiling: with
    // cell size 4, a box moving from x 1..2 to 2..3 stays in cell 0. Oversize entries always go
    // on, since they may now fit into cells.
    if (e.Filed && !e.Oversize && Finite(shape.Min) && Finite(shape.Max) && Cell(shape.Min.x) == e.Lx &&
        Cell(shape.Min.z) == e.Lz && Cell(shape.Max.x) == e.Hx && Cell(shape.Max.z) == e.Hz) {
        return;  // still in the same cells
    }
    // Has to run before File, which overwrites the old range that locates the existing cell
    // records.
    Unfile(id);
    File(id);
}

void ColliderGrid::File(std::uint32_t id) {
    Entry& e = entries_[id];
    const physics::WorldShape& shape = e.Shape;
    e.Filed = true;
    // Assumed oversize until the bounds prove finite and the count small enough, so a NaN or
    // infinite shape ends up in the always-tested list.
    e.Oversize = true;
    if (Finite(shape.Min) && Finite(shape.Max)) {
        e.Lx = Cell(shape.Min.x);
        e.Lz = Cell(shape.Min.z);
        e.Hx = Cell(shape.Max.x);
        e.Hz = Cell(shape.Max.z);
        // Both ends are inclusive: x cells -1 to 1 and z cells 0 to 1 make 3 * 2 = 6.
        long long count = (static_cast<long long>(e.Hx) - e.Lx + 1) * (static_cast<long long>(e.Hz) - e.Lz + 1);
        e.Oversize = count > maxCells_;
    }
    if (e.Oversize) {
        always_.push_back(id);
        return;
    }
    for (std::int32_t x = e.Lx; x <= e.Hx; ++x) {
        for (std::int32_t z = e.Lz; z <= e.Hz; ++z) cells_[Key(x, z)].push_back(id);
    }
    // The first entry sets the rectangle outright. Merging cells 5 to 6 into the initial 0 to -1
    // would give 0 to 6 and stretch it to the origin.
    if (!hasFiled_) {
        hasFiled_ = true;
        minX_ = e.Lx;
        minZ_ = e.Lz;
        maxX_ = e.Hx;
        maxZ_ = e.Hz;
    } else {
        minX_ = std::min(minX_, e.Lx);
        minZ_ = std::min(minZ_, e.Lz);
        maxX_ = std::max(maxX_, e.Hx);
        maxZ_ = std::max(maxZ_, e.Hz);
    }
}

void ColliderGrid::Unfile(std::uint32_t id) {
    Entry& e = entries_[id];
    if (!e.Filed) return;
    e.Filed = false;
    if (e.Oversize) {
        // Overwriting with the last id avoids shifting the rest; the list's order carries no
        // meaning.
        auto it = std::find(always_.begin(), always_.end(), id);
        if (it != always_.end()) {
            *it = always_.back();
            always_.pop_back();
        }
        return;
    }
    for (std::int32_t x = e.Lx; x <= e.Hx; ++x) {
        for (std::int32_t z = e.Lz; z <= e.Hz; ++z) {
            auto cell = cells_.find(Key(x, z));
            if (cell == cells_.end()) continue;
            auto& ids = cell->second;
            auto it = std::find(ids.begin(), ids.end(), id);
            if (it == ids.end()) continue;
            *it = ids.back();
            // An emptied cell stays in the map with an empty list, which visits nothing.
            ids.pop_back();
        }
    }
}

}  // namespace quillon::platform
