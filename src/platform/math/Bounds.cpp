/*
 * Answers box queries and grows boxes, working on the corners derived from the stored centre and
 * extents. Changes that start from corners go through SetMinMax, which converts them back.
 * IntersectRay narrows one distance interval axis by axis.
 */
#include "platform/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillon::platform {

Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) {
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

bool Bounds::Contains(Vector3 point) const {
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = Min(), hi = Max(), olo = other.Min(), ohi = other.Max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const { return glm::clamp(point, Min(), Max()); }

float Bounds::SqrDistance(Vector3 point) const {
    const Vector3 d = point - ClosestPoint(point);
    return glm::dot(d, d);
}


// A default box is the single point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

// Half goes to each side: size 2 expanded by 1 has extents 1.5 and size 3.
void Bounds::Expand(float amount) { extents_ += Vector3(amount * 0.5f); }

void Bounds::Expand(Vector3 amount) { extents_ += amount * 0.5f; }

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 lo = Min(), hi = Max();
    const Vector3 origin = ray.Origin(), direction = ray.Direction();
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless its origin
        // already lies between them.
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / direction[axis];
        float t2 = (hi[axis] - origin[axis]) / direction[axis];
        // A negative direction reaches the high face first; the swap keeps t1 as entry and t2 as
        // exit.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        // An empty interval means a miss. As tMin starts at 0, a box wholly behind the origin also
        // ends here.
        if (tMin > tMax) return false;
    }
    distance = tMin;
    return true;
}

}  // namespace quillon::platform
