#pragma once

#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/rendering/Renderer.h"

namespace quillon::frontend {

// The triangles of a built-in shape in its own space, at the usual sizes: cube and sphere 1 across,
// capsule and cylinder 1 across and 2 high, quad 1 x 1 facing -Z, plane 10 x 10 facing +Y. Each
// triangle's corners run so that cross(b - a, c - a) points out of the shape. Round shapes come
// in detail levels, from 6 segments around (0) to 12 (DETAIL_LEVELS - 1), for their size on screen.
struct PrimitiveMesh {
    static constexpr int DETAIL_LEVELS = 3;

    std::vector<platform::Vector3> Vertices;
    std::vector<int> Triangles;  // three vertex indices per triangle
    float Radius = 0.0f;         // of the sphere around the origin that holds every vertex

    int TriangleCount() const { return static_cast<int>(Triangles.size() / 3); }

    // The shared mesh of a shape; null for shapes drawn another way (sprites, lines, trails, none).
    static const PrimitiveMesh* Of(platform::RendererShape shape, int detail = DETAIL_LEVELS - 1);
    // The detail level for a shape whose bounding sphere shows `radiusPixels` in radius on screen.
    static int DetailFor(float radiusPixels);
};

}  // namespace quillon::frontend
