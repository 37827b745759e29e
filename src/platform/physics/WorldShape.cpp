/*
 * Answers the geometric questions behind the physics queries: how far apart two shapes are,
 * whether they overlap, and where a ray or moving shape first meets one. A box is a centre, unit
 * axes and half extents; a round shape is a segment P0-P1 thickened by a radius, with both ends
 * equal for a sphere. Round shapes reduce to distances from a point or segment, while two boxes
 * use separating axes. Contact normals point from the second shape towards the first, and cast
 * directions must be unit length for distances to come out in world units.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillon::platform::physics {

namespace {

// Compared with squared lengths, so a segment shorter than about 0.0003 counts as a point.
constexpr float EPS = 1e-7f;

float Dot(Vector3 a, Vector3 b) { return glm::dot(a, b); }

Vector3 SafeNormal(Vector3 v, Vector3 fallback) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

Vector3 ToLocal(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.Center;
    return {Dot(d, box.Axis[0]), Dot(d, box.Axis[1]), Dot(d, box.Axis[2])};
}

Vector3 FromLocalDir(const WorldShape& box, Vector3 v) {
    return box.Axis[0] * v.x + box.Axis[1] * v.y + box.Axis[2] * v.z;
}

// Folds the point into one octant with abs, so q is how far it lies beyond the faces on each axis.
// Outside, the distance is the length of q's positive parts: half extents (1, 1, 1) and local
// point (3, 0.5, 0) give q = (2, -0.5, -1) and distance 2.
float BoxSignedDistance(const WorldShape& box, Vector3 p, Vector3* normal) {
    Vector3 local = ToLocal(box, p);
    Vector3 q = glm::abs(local) - box.HalfExtents;
    if (q.x > 0 || q.y > 0 || q.z > 0) {
        Vector3 clamped = glm::max(q, Vector3(0.0f));
        float dist = glm::length(clamped);
        if (normal) {
            // The abs above dropped the side the point is on, so each local sign is put back
            // before the normal is turned to world space.
            Vector3 n(local.x < 0 ? -clamped.x : clamped.x, local.y < 0 ? -clamped.y : clamped.y,
                      local.z < 0 ? -clamped.z : clamped.z);
            *normal = FromLocalDir(box, dist > 0 ? n / dist : Vector3(0, 1, 0));
        }
        return dist;
    }
    // Inside, no part of q is positive and the largest belongs to the nearest face: local (0.9, 0,
    // 0) with half extents of 1 gives -0.1 and a normal along +x. Ties keep the earlier axis.
    int axis = 0;
    if (q.y > q[axis]) axis = 1;
    if (q.z > q[axis]) axis = 2;
    if (normal) *normal = box.Axis[axis] * (local[axis] < 0 ? -1.0f : 1.0f);
    return q[axis];
}

// The point of segment s0-s1 deepest towards (or nearest to) the box, by golden-section search over the
// signed distance, which is convex along a line.
float SegmentBox(const WorldShape& box, Vector3 s0, Vector3 s1, Vector3& best, Vector3& normal) {
    // A sphere's ends coincide, so a single distance test settles it without a search.
    if (glm::dot(s1 - s0, s1 - s0) < 1e-12f) {
        best = s0;
        return BoxSignedDistance(box, s0, &normal);
    }
    constexpr float GOLDEN = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - GOLDEN * (hi - lo);
    float x2 = lo + GOLDEN * (hi - lo);
    float f1 = BoxSignedDistance(box, s0 + (s1 - s0) * x1, nullptr);
    float f2 = BoxSignedDistance(box, s0 + (s1 - s0) * x2, nullptr);
    // Each round cuts off the part beyond the worse probe and reuses the other one, so it costs
    // one new distance. After 28 rounds the interval is 0.618^28, about 1.4e-6 of the segment.
    for (int i = 0; i < 28; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - GOLDEN * (hi - lo);
            f1 = BoxSignedDistance(box, s0 + (s1 - s0) * x1, nullptr);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + GOLDEN * (hi - lo);
            f2 = BoxSignedDistance(box, s0 + (s1 - s0) * x2, nullptr);
        }
    }
    float t = 0.5f * (lo + hi);
    // The ends can beat the interior when the minimum sits on them.
    float candidates[3] = {t, 0.0f, 1.0f};
    float bestDist = std::numeric_limits<float>::infinity();
    for (float c : candidates) {
        Vector3 p = s0 + (s1 - s0) * c;
        Vector3 n;
        float d = BoxSignedDistance(box, p, &n);
        // The margin keeps the interior point, tried first, unless an end is better by more than
        // rounding noise.
        if (d < bestDist - 1e-7f) {
            bestDist = d;
            best = p;
            normal = n;
        }
    }
    return bestDist;
}

// Half the length of the box's shadow on a unit `axis`. A box with half extents of 1 turned 45
// degrees about y reaches 0.707 + 0.707 = 1.414 along x.
float ProjectedRadius(const WorldShape& box, Vector3 axis) {
    return box.HalfExtents.x * std::abs(Dot(box.Axis[0], axis)) + box.HalfExtents.y * std::abs(Dot(box.Axis[1], axis)) +
           box.HalfExtents.z * std::abs(Dot(box.Axis[2], axis));
}

// Visits the six face normals, then up to nine edge cross products. Nearly parallel edges are
// skipped: their product is too short to normalise, and the face normals cover that case.
template <class F>
void ForEachSatAxis(const WorldShape& a, const WorldShape& b, F&& f) {
    for (const Vector3& axis : a.Axis) f(axis);
    for (const Vector3& axis : b.Axis) f(axis);
    for (const Vector3& u : a.Axis) {
        for (const Vector3& v : b.Axis) {
            Vector3 c = glm::cross(u, v);
            float len = glm::length(c);
            if (len > 1e-5f) f(c / len);
        }
    }
}

// Keeps the axis with the largest separation, which for overlapping boxes is the one of least
// penetration. Half extents of 1 and centres 1.5 apart along x give 1.5 - 1 - 1 = -0.5 on x
// against -2 on y, so x wins. For boxes apart corner to corner the value is a lower bound of the
// true gap.
ShapeContact BoxBox(const WorldShape& a, const WorldShape& b) {
    Vector3 delta = a.Center - b.Center;
    float bestSep = -std::numeric_limits<float>::infinity();
    Vector3 bestAxis{0, 1, 0};
    ForEachSatAxis(a, b, [&](Vector3 axis) {
        float c = Dot(delta, axis);
        float sep = std::abs(c) - ProjectedRadius(a, axis) - ProjectedRadius(b, axis);
        if (sep > bestSep) {
            bestSep = sep;
            bestAxis = c < 0 ? -axis : axis;
        }
    });
    ShapeContact out;
    out.Distance = bestSep;
    out.Normal = bestAxis;
    out.PointOnB = ClosestPoint(b, a.Center);
    return out;
}

// Intersects the time spans in which the shadows overlap on each axis; the boxes touch from the
// latest entry to the earliest exit. With half extents of 1, b 5 ahead along x and motion along
// +x, c = 5 and r = 2 give entry at 3 and exit at 7.
SweepResult SweepBoxBox(const WorldShape& a, Vector3 dir, float maxDistance, const WorldShape& b) {
    SweepResult out;
    Vector3 delta = b.Center - a.Center;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vector3 enterAxis{0, 1, 0};
    bool separated = false;
    ForEachSatAxis(a, b, [&](Vector3 axis) {
        if (separated) return;
        float c = Dot(delta, axis);
        float r = ProjectedRadius(a, axis) + ProjectedRadius(b, axis);
        float v = Dot(dir, axis);
        // No motion along this axis: a gap here never closes, and an overlap never ends, so it
        // puts no limit on the span.
        if (std::abs(v) < 1e-8f) {
            if (std::abs(c) > r) separated = true;
            return;
        }
        float t1 = (c - r) / v;
        float t2 = (c + r) / v;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            // Turned against the motion, so the normal faces the moving box.
            enterAxis = axis * (v > 0 ? -1.0f : 1.0f);
        }
        exit = std::min(exit, t2);
        if (enter > exit) separated = true;
    });
    if (separated || exit < 0 || enter > maxDistance) return out;
    out.Hit = true;
    // Entry lies in the past and exit does not, so the boxes overlap already and no entry face can
    // be named.
    if (enter < 0) {
        out.StartsInside = true;
        out.Distance = 0;
        out.Normal = -dir;
        out.Point = a.Center;
        return out;
    }
    out.Distance = enter;
    out.Normal = enterAxis;
    out.Point = ClosestPoint(b, a.Center + dir * enter);
    return out;
}

// Solves t^2 + 2bt + cc = 0 for a unit `d` and takes the nearer root. A centre 5 ahead with radius
// 1 gives b = -5, cc = 24, disc = 1 and t = 4. From inside, that root is negative and the result
// is false.
bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float& t) {
    Vector3 m = o - c;
    float b = Dot(m, d);
    float cc = Dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

}  // namespace

WorldShape WorldShape::MakeBox(Vector3 center, const Quaternion& rotation, Vector3 halfExtents) {
    WorldShape s;
    s.Kind = ShapeKind::Box;
    s.Center = center;
    s.Axis[0] = rotation * Vector3(1, 0, 0);
    s.Axis[1] = rotation * Vector3(0, 1, 0);
    s.Axis[2] = rotation * Vector3(0, 0, 1);
    // Negative extents, as from a mirrored scale, would turn the bounds and distance tests inside
    // out.
    s.HalfExtents = glm::abs(halfExtents);
    s.ComputeBounds();
    return s;
}

WorldShape WorldShape::MakeSphere(Vector3 center, float radius) {
    WorldShape s;
    s.Kind = ShapeKind::Sphere;
    s.Center = s.P0 = s.P1 = center;
    s.Radius = std::abs(radius);
    s.ComputeBounds();
    return s;
}

WorldShape WorldShape::MakeCapsule(Vector3 p0, Vector3 p1, float radius) {
    WorldShape s;
    s.Kind = ShapeKind::Capsule;
    s.P0 = p0;
    s.P1 = p1;
    s.Center = 0.5f * (p0 + p1);
    s.Radius = std::abs(radius);
    s.ComputeBounds();
    return s;
}

// Bounds shift with the shape, since a move without rotation leaves their size unchanged.
void WorldShape::Translate(Vector3 delta) {
    Center += delta;
    P0 += delta;
    P1 += delta;
    Min += delta;
    Max += delta;
}

void WorldShape::ComputeBounds() {
    if (Kind == ShapeKind::Box) {
        Vector3 e;
        for (int j = 0; j < 3; ++j) {
            // Each box axis adds its own reach along world axis j, which gives the tightest
            // world-aligned box around a rotated one.
            e[j] = std::abs(Axis[0][j]) * HalfExtents.x + std::abs(Axis[1][j]) * HalfExtents.y +
                   std::abs(Axis[2][j]) * HalfExtents.z;
        }
        Min = Center - e;
        Max = Center + e;
    } else {
        Min = glm::min(P0, P1) - Vector3(Radius);
        Max = glm::max(P0, P1) + Vector3(Radius);
    }
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = Dot(ab, ab);
    if (len2 < 1e-12f) return a;
    float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Finds the fractions s along p1-q1 and t along p2-q2 of the closest points, both within 0 to 1.
// Segments short enough to count as points are handled first, as the general case divides by both
// squared lengths.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t) {
    Vector3 d1 = q1 - p1;
    Vector3 d2 = q2 - p2;
    Vector3 r = p1 - p2;
    float a = Dot(d1, d1);
    float e = Dot(d2, d2);
    float f = Dot(d2, r);
    if (a <= EPS && e <= EPS) {
        s = t = 0;
        return;
    }
    if (a <= EPS) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    float c = Dot(d1, r);
    if (e <= EPS) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    float b = Dot(d1, d2);
    float denom = a * e - b * b;
    // For parallel segments denom falls to about zero and many pairs are equally close, so s
    // starts at 0 and t follows from it.
    s = denom > EPS ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    // When t leaves the segment it is pinned to that end, and s must be solved again for the
    // pinned point.
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

float SignedDistance(const WorldShape& shape, Vector3 point, Vector3* normal) {
    if (shape.Kind == ShapeKind::Box) return BoxSignedDistance(shape, point, normal);
    Vector3 c = ClosestOnSegment(shape.P0, shape.P1, point);
    Vector3 d = point - c;
    float len = glm::length(d);
    if (normal) *normal = SafeNormal(d, Vector3(0, 1, 0));
    return len - shape.Radius;
}

// A point inside the shape is returned unchanged, not moved to the surface.
Vector3 ClosestPoint(const WorldShape& shape, Vector3 point) {
    if (shape.Kind == ShapeKind::Box) {
        Vector3 local = glm::clamp(ToLocal(shape, point), -shape.HalfExtents, shape.HalfExtents);
        return shape.Center + FromLocalDir(shape, local);
    }
    Vector3 n;
    float d = SignedDistance(shape, point, &n);
    return d <= 0 ? point : point - n * d;
}

// Picks the method by the pair of kinds; a negative distance is penetration depth. Two round
// shapes compare their core segments and then subtract both radii.
ShapeContact Distance(const WorldShape& a, const WorldShape& b) {
    ShapeContact out;
    if (a.IsRound() && b.IsRound()) {
        float s, t;
        ClosestSegmentSegment(a.P0, a.P1, b.P0, b.P1, s, t);
        Vector3 pa = a.P0 + (a.P1 - a.P0) * s;
        Vector3 pb = b.P0 + (b.P1 - b.P0) * t;
        Vector3 diff = pa - pb;
        float len = glm::length(diff);
        out.Normal = SafeNormal(diff, Vector3(0, 1, 0));
        out.Distance = len - a.Radius - b.Radius;
        out.PointOnB = pb + out.Normal * b.Radius;
        return out;
    }
    if (a.IsRound()) {
        Vector3 best, n;
        float sdf = SegmentBox(b, a.P0, a.P1, best, n);
        out.Distance = sdf - a.Radius;
        out.Normal = n;
        out.PointOnB = best - n * sdf;
        return out;
    }
    if (b.IsRound()) {
        Vector3 best, n;
        float sdf = SegmentBox(a, b.P0, b.P1, best, n);
        out.Distance = sdf - b.Radius;
        // The search ran with `a` as the box, so its normal points from a to b and is flipped to
        // keep the b-to-a convention.
        out.Normal = -n;
        out.PointOnB = best - n * b.Radius;
        return out;
    }
    return BoxBox(a, b);
}

bool BoundsOverlap(const WorldShape& a, const WorldShape& b) {
    return a.Min.x <= b.Max.x && a.Max.x >= b.Min.x && a.Min.y <= b.Max.y && a.Max.y >= b.Min.y &&
           a.Min.z <= b.Max.z && a.Max.z >= b.Min.z;
}

// The cheap bounds test rejects distant pairs first. Touching shapes count as overlapping.
bool Overlaps(const WorldShape& a, const WorldShape& b) {
    if (!BoundsOverlap(a, b)) return false;
    return Distance(a, b).Distance <= 0.0f;
}

// For a box, clips the ray against the three pairs of faces in local space; the last pair entered
// gives the distance and normal. For a capsule, takes the nearest of both end spheres and the
// side.
bool RayCast(const WorldShape& shape, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
             Vector3& normal) {
    if (shape.Kind == ShapeKind::Box) {
        Vector3 o = ToLocal(shape, origin);
        Vector3 d{Dot(dir, shape.Axis[0]), Dot(dir, shape.Axis[1]), Dot(dir, shape.Axis[2])};
        float tmin = -std::numeric_limits<float>::infinity();
        float tmax = std::numeric_limits<float>::infinity();
        int axis = -1;
        float sign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            float h = shape.HalfExtents[i];
            // Parallel to this pair of faces: the ray either stays between them throughout or
            // misses the box.
            if (std::abs(d[i]) < 1e-9f) {
                if (std::abs(o[i]) > h) return false;
                continue;
            }
            float t1 = (-h - o[i]) / d[i];
            float t2 = (h - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
                sign = d[i] > 0 ? -1.0f : 1.0f;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        // A negative tmin means the ray starts inside the box or past it; neither is a hit.
        if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;
        distance = tmin;
        normal = shape.Axis[axis] * sign;
        return true;
    }
    // Starting in or on a round shape is not a hit.
    if (SignedDistance(shape, origin) <= 0) return false;
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal{0, 1, 0};
    float t;
    if (RaySphere(shape.P0, shape.Radius, origin, dir, t) && t < best) {
        best = t;
        bestNormal = SafeNormal(origin + dir * t - shape.P0, -dir);
    }
    if (shape.Kind == ShapeKind::Capsule) {
        if (RaySphere(shape.P1, shape.Radius, origin, dir, t) && t < best) {
            best = t;
            bestNormal = SafeNormal(origin + dir * t - shape.P1, -dir);
        }
        Vector3 ab = shape.P1 - shape.P0;
        float ab2 = Dot(ab, ab);
        if (ab2 > 1e-12f) {
            Vector3 ao = origin - shape.P0;
            // Removing the parts along the axis leaves a ray against a circle in the plane across
            // it, a quadratic in t.
            Vector3 dPerp = dir - ab * (Dot(dir, ab) / ab2);
            Vector3 oPerp = ao - ab * (Dot(ao, ab) / ab2);
            float qa = Dot(dPerp, dPerp);
            float qb = 2.0f * Dot(oPerp, dPerp);
            float qc = Dot(oPerp, oPerp) - shape.Radius * shape.Radius;
            float disc = qb * qb - 4 * qa * qc;
            if (qa > 1e-12f && disc >= 0) {
                t = (-qb - std::sqrt(disc)) / (2 * qa);
                // The quadratic describes an endless cylinder, so hits beyond either end are
                // dropped and left to the end spheres.
                float along = Dot(ao + dir * t, ab) / ab2;
                if (t >= 0 && along >= 0 && along <= 1 && t < best) {
                    best = t;
                    bestNormal = SafeNormal(oPerp + dPerp * t, -dir);
                }
            }
        }
    }
    // Still infinite: nothing was met (an unlimited ray must not report a hit at infinity).
    if (!std::isfinite(best) || best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

// Two boxes have an exact solution; other pairs step forward by the current gap until it nearly
// closes. A shape that starts touching the target reports StartsInside.
SweepResult Sweep(const WorldShape& moving, Vector3 dir, float maxDistance, const WorldShape& target) {
    if (moving.Kind == ShapeKind::Box && target.Kind == ShapeKind::Box) {
        return SweepBoxBox(moving, dir, maxDistance, target);
    }
    SweepResult out;
    ShapeContact c = Distance(moving, target);
    if (c.Distance <= 0) {
        out.Hit = true;
        out.StartsInside = true;
        out.Normal = -dir;
        out.Point = moving.Center;
        return out;
    }
    // Conservative advancement: the gap shrinks by at most the distance travelled, so stepping by the
    // gap never passes through the target.
    constexpr float TOLERANCE = 1e-4f;
    float t = 0;
    WorldShape moved = moving;
    for (int i = 0; i < 64; ++i) {
        if (c.Distance < TOLERANCE) {
            out.Hit = true;
            out.Distance = t;
            out.Normal = c.Normal;
            out.Point = c.PointOnB;
            return out;
        }
        // A gap longer than the remaining distance ends the sweep at once, since the target can't
        // be reached.
        t += c.Distance;
        if (t > maxDistance) return out;
        // Rebuilt from the start pose each time, so rounding errors don't pile up over the steps.
        moved = moving;
        moved.Translate(dir * t);
        c = Distance(moved, target);
    }
    // A path still short of the tolerance after 64 steps counts as a miss.
    return out;
}

}  // namespace quillon::platform::physics
