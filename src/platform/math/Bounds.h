#pragma once

#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"

namespace quillon::platform {

// An axis-aligned box given by its centre and half size (extents). Boundaries are inside.
class Bounds {
public:
    Bounds() = default;
    // `size` is the full size; extents are half of it.
    Bounds(Vector3 center, Vector3 size) : center_(center), extents_(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max);

    Vector3 Center() const { return center_; }
    Vector3 Extents() const { return extents_; }
    Vector3 Size() const { return extents_ * 2.0f; }
    Vector3 Min() const { return center_ - extents_; }
    Vector3 Max() const { return center_ + extents_; }
    void SetCenter(Vector3 center) { center_ = center; }
    void SetSize(Vector3 size) { extents_ = size * 0.5f; }
    void SetExtents(Vector3 extents) { extents_ = extents; }
    void SetMinMax(Vector3 min, Vector3 max) {
        extents_ = (max - min) * 0.5f;
        center_ = min + extents_;
    }

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // The point of the box nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
    float SqrDistance(Vector3 point) const;
    // Grows the box to include a point or another box.
    void Encapsulate(Vector3 point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other);
    // Grows the size by `amount` on every axis.
    void Expand(float amount);
    void Expand(Vector3 amount);
    // True when the ray meets the box; `distance` is where it enters (0 when it starts inside).
    bool IntersectRay(const Ray& ray, float& distance) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;

private:
    Vector3 center_{0.0f};
    Vector3 extents_{0.0f};
};

}  // namespace quillon::platform
