#include "frontend/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace quillon::frontend {

using platform::RendererShape;
using platform::Vector3;

namespace {

constexpr float PI = 3.14159265358979f;
// Segments around the round shapes at each detail level; a sphere has half as many rings from
// pole to pole.
constexpr int SEGMENTS[PrimitiveMesh::DETAIL_LEVELS] = {6, 8, 12};

int VertexIndex(PrimitiveMesh& m, Vector3 v) {
    for (std::size_t i = 0; i < m.Vertices.size(); ++i) {
        if (glm::distance(m.Vertices[i], v) < 1e-5f) return static_cast<int>(i);
    }
    m.Vertices.push_back(v);
    return static_cast<int>(m.Vertices.size()) - 1;
}

// Adds a triangle turned so that its normal points away from `inside`.
void Add(PrimitiveMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
    const Vector3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-12f) return;
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
    m.Triangles.insert(m.Triangles.end(), {VertexIndex(m, a), VertexIndex(m, b), VertexIndex(m, c)});
}

void AddQuad(PrimitiveMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    Add(m, a, b, c, inside);
    Add(m, a, c, d, inside);
}

PrimitiveMesh Cube() {
    PrimitiveMesh m;
    const float h = 0.5f;
    const Vector3 o(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            Vector3 p[4];
            for (int i = 0; i < 4; ++i) {
                Vector3 v(0.0f);
                v[axis] = side;
                v[(axis + 1) % 3] = (i == 1 || i == 2) ? h : -h;
                v[(axis + 2) % 3] = (i >= 2) ? h : -h;
                p[i] = v;
            }
            AddQuad(m, p[0], p[1], p[2], p[3], o);
        }
    }
    return m;
}

// A round body along Y: rings of radius r(t) at height y(t), t from 0 (bottom) to 1 (top).
template <class Profile>
PrimitiveMesh Lathe(int segments, int rings, Profile profile) {
    PrimitiveMesh m;
    auto at = [&](int ring, int seg) {
        float radius = 0.0f;
        float y = 0.0f;
        profile(static_cast<float>(ring) / static_cast<float>(rings), radius, y);
        const float a = 2.0f * PI * static_cast<float>(seg) / static_cast<float>(segments);
        return Vector3(radius * std::cos(a), y, radius * std::sin(a));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vector3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // The axis point at the quad's height (within the capsule's body) is the centre of the
            // curve the quad lies on.
            const Vector3 inside(0.0f, std::clamp((a.y + c.y) * 0.5f, -0.5f, 0.5f), 0.0f);
            AddQuad(m, a, b, c, d, inside);
        }
    }
    return m;
}

PrimitiveMesh Sphere(int segments) {
    return Lathe(segments, segments / 2, [](float t, float& radius, float& y) {
        const float polar = PI * t;
        radius = 0.5f * std::sin(polar);
        y = -0.5f * std::cos(polar);
    });
}

PrimitiveMesh Capsule(int segments) {
    // Half-sphere caps of radius 0.5 on a body from y -0.5 to 0.5.
    const int capRings = std::max(2, segments / 4);
    return Lathe(segments, 2 * capRings + 1, [capRings](float t, float& radius, float& y) {
        const int ring = static_cast<int>(std::lround(t * static_cast<float>(2 * capRings + 1)));
        if (ring <= capRings) {
            const float polar = 0.5f * PI * static_cast<float>(ring) / static_cast<float>(capRings);
            radius = 0.5f * std::sin(polar);
            y = -0.5f - 0.5f * std::cos(polar);
        } else {
            const float polar = 0.5f * PI * static_cast<float>(ring - capRings - 1) / static_cast<float>(capRings);
            radius = 0.5f * std::cos(polar);
            y = 0.5f + 0.5f * std::sin(polar);
        }
    });
}

PrimitiveMesh Cylinder(int segments) {
    PrimitiveMesh m = Lathe(segments, 1, [](float t, float& radius, float& y) {
        radius = 0.5f;
        y = t < 0.5f ? -1.0f : 1.0f;
    });
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * PI * static_cast<float>(s + 1) / static_cast<float>(segments);
        for (float y : {-1.0f, 1.0f}) {
            Add(m, Vector3(0.0f, y, 0.0f), Vector3(0.5f * std::cos(a0), y, 0.5f * std::sin(a0)),
                Vector3(0.5f * std::cos(a1), y, 0.5f * std::sin(a1)), Vector3(0.0f));
        }
    }
    return m;
}

PrimitiveMesh Quad() {
    PrimitiveMesh m;
    AddQuad(m, {-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.0f, 0.0f, 1.0f});
    return m;
}

PrimitiveMesh Plane() {
    PrimitiveMesh m;
    AddQuad(m, {-5.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, -5.0f}, {0.0f, -1.0f, 0.0f});
    return m;
}

PrimitiveMesh Measured(PrimitiveMesh m) {
    for (const Vector3& v : m.Vertices) m.Radius = std::max(m.Radius, glm::length(v));
    return m;
}

// The round shapes at every detail level.
struct RoundShapes {
    PrimitiveMesh Sphere[PrimitiveMesh::DETAIL_LEVELS];
    PrimitiveMesh Capsule[PrimitiveMesh::DETAIL_LEVELS];
    PrimitiveMesh Cylinder[PrimitiveMesh::DETAIL_LEVELS];
    RoundShapes() {
        for (int i = 0; i < PrimitiveMesh::DETAIL_LEVELS; ++i) {
            Sphere[i] = Measured(frontend::Sphere(SEGMENTS[i]));
            Capsule[i] = Measured(frontend::Capsule(SEGMENTS[i]));
            Cylinder[i] = Measured(frontend::Cylinder(SEGMENTS[i]));
        }
    }
};

}  // namespace

const PrimitiveMesh* PrimitiveMesh::Of(RendererShape shape, int detail) {
    static const PrimitiveMesh cube = Measured(Cube());
    static const PrimitiveMesh quad = Measured(Quad());
    static const PrimitiveMesh plane = Measured(Plane());
    static const RoundShapes round;
    const int level = std::clamp(detail, 0, DETAIL_LEVELS - 1);
    switch (shape) {
        case RendererShape::Cube:
        case RendererShape::Mesh:  // a mesh asset is drawn as its bounds
            return &cube;
        case RendererShape::Sphere: return &round.Sphere[level];
        case RendererShape::Capsule: return &round.Capsule[level];
        case RendererShape::Cylinder: return &round.Cylinder[level];
        case RendererShape::Quad: return &quad;
        case RendererShape::Plane: return &plane;
        default: return nullptr;
    }
}

int PrimitiveMesh::DetailFor(float radiusPixels) {
    // The rim of a round shape strays at most r (1 - cos(pi / segments)) from the true circle:
    // about a pixel and a half at each level's largest size.
    if (radiusPixels < 12.0f) return 0;
    if (radiusPixels < 24.0f) return 1;
    return 2;
}

}  // namespace quillon::frontend
