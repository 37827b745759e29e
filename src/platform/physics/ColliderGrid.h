#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/physics/WorldShape.h"

namespace quillon::platform {

class Collider;
class GameObject;
class Transform;

// The colliders' world shapes filed by the ground-plane (x, z) cells they cover, for queries.
// An entry keeps the inputs its shape was made from (the transform's world version and the shape
// fields); Refresh compares them with the live ones and re-files only what changed, so a query made
// right after game code moved an object sees the new place without a physics step. Refresh reads the
// poses only when some transform changed since the last one (`Transform::ChangeEpoch`) and the shape
// fields only when some shape field was written (`ShapeFieldEpoch`); when neither moved on it looks
// at nothing but the colliders added since, so a query costs the cells it crosses. Entries that are
// not finite or span more than `maxCells` cells are tested by every query.
class ColliderGrid {
public:
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    ColliderGrid(float cellSize, int maxCells) : cellSize_(cellSize), perCell_(1.0 / cellSize), maxCells_(maxCells) {}

    std::uint32_t Add(Collider* collider);
    void Remove(std::uint32_t id);
    void SetCellSize(float size);

    // Brings every entry up to date with its collider (cheap when nothing moved).
    void Refresh();
    const physics::WorldShape& Shape(std::uint32_t id) const { return entries_[id].Shape; }
    Collider* Owner(std::uint32_t id) const { return entries_[id].Owner; }
    // Whether the entry's shape is made from inputs the grid watches (the engine's own collider
    // types), so that after Refresh it is the collider's current world shape.
    bool Tracks(std::uint32_t id) const { return id < watch_.size() && watch_[id].ShapeKind != Kind::Other; }
    std::size_t Count() const { return live_; }

    // Visits (once each) the entries that may meet the box `min`-`max` moved along the unit `dir` by
    // up to `length` (0 for a still box). Cells are taken in the order the box reaches them; once
    // `*best` (when given) is closer than a cell's reach, the rest are left out, so a nearest-hit
    // query lowers `*best` as it finds hits. `visit(id)` is called from the grid's own buffer order.
    template <class Visit>
    void Candidates(Vector3 min, Vector3 max, Vector3 dir, float length, const float* best, Visit&& visit);

private:
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Controller, Other };
    // The shape fields a shape was made from. Kept apart from the shapes, in one tight array, because
    // Refresh reads all of them on every query.
    struct Source {
        Vector3 Center{0.0f};
        Vector3 Params{0.0f};
        int Direction = 0;
        bool operator==(const Source&) const = default;
    };
    struct Watch {
        const Collider* Owner = nullptr;
        const Transform* T = nullptr;
        std::uint64_t Version = 0;  // the transform's world version the shape was made at
        Kind ShapeKind = Kind::Other;
        bool Valid = false;
        bool Rooted = false;  // had no parent then: its own version is its world version
        Source From;
    };
    struct Entry {
        Collider* Owner = nullptr;
        bool Filed = false;     // in cells, or in the always-tested list when Oversize
        bool Oversize = false;
        std::uint32_t Mark = 0;
        std::int32_t Lx = 0, Lz = 0, Hx = 0, Hz = 0;
        physics::WorldShape Shape;
    };
    struct Span {
        std::int32_t Lo;
        std::int32_t Hi;
    };

    static bool ShapeFresh(const Watch& w);
    // `worldVersion` is the transform's world version when the caller has just read it, else 0.
    void Remake(std::uint32_t id, std::uint64_t worldVersion = 0);
    void Unfile(std::uint32_t id);
    void File(std::uint32_t id);
    std::uint32_t NextMark();
    std::int32_t Cell(double v) const;
    template <class Visit>
    void VisitAll(std::uint32_t mark, Visit& visit);
    template <class Visit>
    void VisitCell(std::int32_t x, std::int32_t z, std::uint32_t mark, Visit& visit);

    static std::uint64_t Key(std::int32_t x, std::int32_t z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
    }

    float cellSize_;
    double perCell_;  // 1 / cellSize_: Cell multiplies (it only needs to grow with the coordinate)
    int maxCells_;
    std::vector<Watch> watch_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> always_;  // oversize and non-finite entries
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::size_t live_ = 0;
    std::uint32_t mark_ = 0;
    std::uint64_t seenEpoch_ = 0;       // Transform::ChangeEpoch at the end of the last Refresh
    std::uint64_t seenShapeEpoch_ = 0;  // ShapeFieldEpoch at the end of the last Refresh
    std::vector<std::uint32_t> added_;  // entries not yet made
    // A cell rectangle holding every filed entry (it only grows until the grid is rebuilt).
    bool hasFiled_ = false;
    std::int32_t minX_ = 0, minZ_ = 0, maxX_ = -1, maxZ_ = -1;
    std::vector<Span> rows_;  // query scratch
};

template <class Visit>
void ColliderGrid::VisitAll(std::uint32_t mark, Visit& visit) {
    for (std::uint32_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        if (!e.Owner || e.Mark == mark) continue;
        e.Mark = mark;
        visit(id);
    }
}

template <class Visit>
void ColliderGrid::VisitCell(std::int32_t x, std::int32_t z, std::uint32_t mark, Visit& visit) {
    auto it = cells_.find(Key(x, z));
    if (it == cells_.end()) return;
    for (std::uint32_t id : it->second) {
        Entry& e = entries_[id];
        if (e.Mark == mark) continue;
        e.Mark = mark;
        visit(id);
    }
}

template <class Visit>
void ColliderGrid::Candidates(Vector3 min, Vector3 max, Vector3 dir, float length, const float* best, Visit&& visit) {
    const std::uint32_t mark = NextMark();
    for (std::uint32_t id : always_) {
        entries_[id].Mark = mark;
        visit(id);
    }
    if (!hasFiled_) return;
    // Work on the ground plane in doubles, with `u` the axis the box travels most along (cells are
    // taken in rows across it) and `v` the other one.
    const bool alongX = std::abs(dir.x) > std::abs(dir.z);
    const double c = cellSize_;
    const double margin = 1e-3 * c;
    double du = alongX ? dir.x : dir.z;
    double dv = alongX ? dir.z : dir.x;
    if (std::abs(du) < 1e-9) du = 0;
    if (std::abs(dv) < 1e-9) dv = 0;
    const double u0 = (alongX ? min.x : min.z) - margin, u1 = (alongX ? max.x : max.z) + margin;
    const double v0 = (alongX ? min.z : min.x) - margin, v1 = (alongX ? max.z : max.x) + margin;
    const std::int32_t cu0 = alongX ? minX_ : minZ_, cu1 = alongX ? maxX_ : maxZ_;
    const std::int32_t cv0 = alongX ? minZ_ : minX_, cv1 = alongX ? maxZ_ : maxX_;
    // Limit the travel to where the box is over filed cells.
    double t0 = 0, t1 = length > 0 ? static_cast<double>(length) : 0;
    auto clip = [&](double lo, double hi, double d, double areaLo, double areaHi) {
        if (d == 0) {
            if (hi < areaLo || lo > areaHi) t1 = -1;
            return;
        }
        double a = (areaLo - hi) / d, b = (areaHi - lo) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    };
    clip(u0, u1, du, cu0 * c, (cu1 + 1.0) * c);
    clip(v0, v1, dv, cv0 * c, (cv1 + 1.0) * c);
    if (!(t0 <= t1)) return;
    if (du == 0) t1 = t0;  // a still box or a straight-down cast: the travel adds no ground cover
    // Rows across u, in the order the box reaches them, with the v cells each needs.
    const std::int32_t ru0 = std::max(cu0, Cell(u0 + std::min(du * t0, du * t1)));
    const std::int32_t ru1 = std::min(cu1, Cell(u1 + std::max(du * t0, du * t1)));
    if (ru0 > ru1) return;
    if (static_cast<std::size_t>(ru1 - ru0) >= live_) {
        VisitAll(mark, visit);
        return;
    }
    long long cost = 0;
    rows_.clear();
    for (std::int32_t r = ru0; r <= ru1; ++r) {
        double a = t0, b = t1;
        if (du != 0) {
            double lo = (r * c - u1) / du, hi = ((r + 1.0) * c - u0) / du;
            if (lo > hi) std::swap(lo, hi);
            a = std::max(a, lo);
            b = std::min(b, hi);
        }
        if (a > b) {
            rows_.push_back(Span{1, 0});
            continue;
        }
        std::int32_t lo = std::max(cv0, Cell(v0 + std::min(dv * a, dv * b)));
        std::int32_t hi = std::min(cv1, Cell(v1 + std::max(dv * a, dv * b)));
        rows_.push_back(Span{lo, hi});
        if (lo <= hi) cost += hi - lo + 1;
    }
    if (cost > static_cast<long long>(live_)) {
        // Wider than the scene is full: looking at every entry is cheaper than at every cell.
        VisitAll(mark, visit);
        return;
    }
    const bool down = du < 0;
    const std::int32_t count = ru1 - ru0 + 1;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t r = down ? ru1 - k : ru0 + k;
        const Span span = rows_[static_cast<std::size_t>(r - ru0)];
        if (span.Lo > span.Hi) continue;
        if (best && du != 0) {
            double reach = std::max(t0, (down ? ((r + 1.0) * c - u0) : (r * c - u1)) / du);
            if (reach > static_cast<double>(*best) + margin) break;
        }
        for (std::int32_t v = span.Lo; v <= span.Hi; ++v) {
            if (alongX) {
                VisitCell(r, v, mark, visit);
            } else {
                VisitCell(v, r, mark, visit);
            }
        }
    }
}

}  // namespace quillon::platform
