/*
 * Turns the scene graph into depth-sorted, flat-coloured faces and paints them with a software
 * triangle raster, farthest first, since no depth buffer is used here. Draw gathers the active
 * objects' renderers and particle systems once, then runs the enabled cameras over those shared
 * lists, the ones with a target texture before the ones on the screen. For each camera, shapes go
 * through camera space to pixels and are appended to one face list, while pieces record index
 * ranges into it together with a depth and an order. Sorting the pieces and replaying their ranges
 * gives the picture. The face, piece and vertex buffers are members reused by successive cameras
 * and shapes, so their contents hold only until the next one starts, and drawing is not reentrant.
 */
#include "frontend/WorldDrawer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "frontend/PrimitiveMesh.h"
#include "frontend/TriangleRaster.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"
#include "platform/rendering/Texture.h"

namespace quillon::frontend {

using platform::Camera;
using platform::CameraClearFlags;
using platform::Color;
using platform::GameObject;
using platform::Matrix4x4;
using platform::Renderer;
using platform::RendererShape;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// The two parts add up to 1: a face square to the light keeps its own colour, and one turned away
// from it keeps half.
constexpr float AMBIENT = 0.5f;
constexpr float DIFFUSE = 0.5f;
const Vector3 LIGHT_TOWARDS = glm::normalize(Vector3(-0.35f, 0.8f, -0.5f));  // from above, left, front
const Color NO_CAMERA_COLOUR{0.08f, 0.09f, 0.12f, 1.0f};
const Color SKY_TOP{0.32f, 0.5f, 0.74f, 1.0f};
const Color SKY_HORIZON{0.72f, 0.8f, 0.88f, 1.0f};
const Color DEFAULT_SURFACE{0.82f, 0.82f, 0.82f, 1.0f};
// Limits in pixels for the side of a particle's square, so distant particles stay visible and near
// ones do not cover the view.
constexpr float MIN_POINT = 2.0f;
constexpr float MAX_POINT = 6.0f;

// Setting w to 1 lets the matrix's translation apply. The resulting w is dropped without a divide,
// so this suits model and camera matrices but not a projection.
Vector3 Mul(const Matrix4x4& m, Vector3 p) { return Vector3(m * Vector4(p, 1.0f)); }

// Depth in camera space grows away from the camera, so smaller z is nearer. A point exactly on the
// near plane counts as in front.
bool Behind(Vector3 p, float nearPlane) { return p.z < nearPlane; }

// The ends must lie on opposite sides of the near plane, which also keeps the divisor from being
// zero. With a.z = 1, b.z = 0 and a near plane of 0.5, t is -0.5 / -1 = 0.5, the middle of the
// edge.
Vector3 CutAtNear(Vector3 a, Vector3 b, float nearPlane) {
    const float t = (nearPlane - a.z) / (b.z - a.z);
    return a + (b - a) * t;
}

}  // namespace

WorldDrawer::WorldDrawer() {
    faces_.reserve(8192);
    renderers_.reserve(1024);
    pieces_.reserve(2048);
}

// Walks the tree depth first. The caller has already checked that go itself is active, and an
// inactive child takes its whole subtree out. Whether a component is enabled is left to
// DrawCamera.
void WorldDrawer::Collect(const GameObject& go) {
    for (const auto& c : go.Components()) {
        if (auto* r = dynamic_cast<Renderer*>(c.get())) {
            renderers_.push_back(r);
        } else if (auto* p = dynamic_cast<platform::ParticleSystem*>(c.get())) {
            systems_.push_back(p);
        }
    }
    for (const auto& child : go.Children()) {
        if (child->ActiveSelf()) Collect(*child);
    }
}

void WorldDrawer::Draw(TriangleRaster& screen, const std::vector<Overlay>& overlays, const OverlayDrawer& drawOverlay) {
    // The lists hold raw pointers into the scene, so they are rebuilt on each call rather than
    // kept from one frame to the next.
    renderers_.clear();
    systems_.clear();
    for (GameObject* root : platform::AllRootObjects()) {
        if (root->ActiveSelf()) Collect(*root);
    }
    cameras_.clear();
    for (const Camera* c : Camera::AllCameras()) {
        if (c->IsActiveAndEnabled()) cameras_.push_back(c);
    }
    // The stable sort keeps cameras of equal depth in the order AllCameras gives them, so which
    // one paints over the other does not flicker between frames.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    lastTriangles_ = 0;
    // Render textures first: their rasters, once a frame each, by camera depth.
    std::erase_if(targets_, [](const auto& t) { return t.second.Owner.expired(); });
    // Clearing the flag makes the first camera on each texture start its raster afresh, and hides
    // the old picture of a texture that no camera draws this frame.
    for (auto& [key, target] : targets_) target.Drawn = false;
    for (const Camera* c : cameras_) {
        const std::shared_ptr<platform::RenderTexture>& texture = c->TargetTexture;
        // A texture without area gets no raster, and its camera is skipped here and in the screen
        // pass below, which passes over cameras with a target.
        if (!texture || texture->Width() <= 0 || texture->Height() <= 0) continue;
        Target& target = targets_[texture.get()];
        // The map key is only an address, which a new texture may reuse, so the owner is compared
        // as well. A second camera on the same texture in this frame finds Drawn set and paints
        // over the first one's picture.
        const bool first = !target.Raster || target.Owner.lock() != texture || !target.Drawn;
        if (!target.Raster || target.Owner.lock() != texture) {
            target.Owner = texture;
            target.Raster = std::make_unique<TriangleRaster>();
        }
        if (first) target.Raster->Begin(nullptr, texture->Width(), texture->Height());
        target.Drawn = true;
        // Overlays belong to the screen picture, so a target's camera gets an empty list and an
        // empty callback.
        DrawCamera(*target.Raster, *c, first, {}, {});
    }
    bool first = true;
    for (const Camera* c : cameras_) {
        if (c->TargetTexture) continue;
        // A shared empty list to bind to, since DrawCamera takes the overlays by reference.
        static const std::vector<Overlay> NONE;
        DrawCamera(screen, *c, first, c == Camera::Main() ? overlays : NONE, drawOverlay);
        first = false;
    }
    // Still true only when no camera drew to the screen; without this fill the raster would keep
    // whatever it held before.
    if (first) {
        screen.Fill(platform::Rect(0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())),
                    TriangleRaster::ToSdl(NO_CAMERA_COLOUR));
    }
}

// Gives an empty image for null, for a texture that is not a render target, and for a target not
// drawn in the last Draw. The cast pointer serves only as a lookup key.
PixelImage WorldDrawer::TargetPicture(const platform::Texture* texture) const {
    if (!texture || !texture->IsRenderTarget()) return {};
    const auto it = targets_.find(static_cast<const platform::RenderTexture*>(texture));
    return it == targets_.end() || !it->second.Drawn ? PixelImage{} : it->second.Raster->Image();
}

// Maps clip coordinates from -1..1 to the camera's pixel rectangle. With X = 100 and Width = 400,
// clip.x / w = 0 lands on 300 and 1 lands on 500. A w too close to zero is replaced by a small
// positive number to keep the division finite.
Vector2 WorldDrawer::Project(const View& v, Vector3 cam) const {
    const Vector4 clip = v.Projection * Vector4(cam, 1.0f);
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return Vector2(v.Pixels.X + (clip.x / w * 0.5f + 0.5f) * v.Pixels.Width,
                   v.Pixels.Y + (clip.y / w * 0.5f + 0.5f) * v.Pixels.Height);
}

float WorldDrawer::PixelsPerUnit(const View& v, float depth) const {
    // In perspective, size on screen falls with depth: 300 pixels per unit at depth 1 become 30 at
    // depth 10. Holding the depth at the near plane or beyond covers points at or behind the
    // camera, such as the centre of a large shape around it.
    return v.Ortho ? v.PixelsPerUnitAtOne : v.PixelsPerUnitAtOne / std::max(depth, v.Near);
}

void WorldDrawer::DrawCamera(TriangleRaster& raster, const Camera& camera, bool first, const std::vector<Overlay>& overlays,
                             const OverlayDrawer& drawOverlay) {
    View v;
    v.Cam = &camera;
    v.WorldToCamera = camera.WorldToCameraMatrix();
    v.Projection = camera.ProjectionMatrix();
    v.Pixels = camera.PixelRect();
    // Casting to mat3 drops the translation, as a direction must turn with the camera but not move
    // with it. Lighting then works on camera-space normals directly.
    v.Light = glm::normalize(glm::mat3(v.WorldToCamera) * LIGHT_TOWARDS);
    v.Near = camera.NearClipPlane;
    v.Far = camera.FarClipPlane;
    v.Ortho = camera.Orthographic;
    // Half the height of the view, at depth 1 for perspective. For 600 pixels, a 90 degree field
    // of view gives tan(45) = 1 and so 300 pixels per unit, while an orthographic size of 5 gives
    // 60 at any depth.
    const float halfHeight = v.Ortho ? camera.OrthographicSize : std::tan(glm::radians(camera.FieldOfView) * 0.5f);
    v.PixelsPerUnitAtOne = halfHeight > 0.0f ? v.Pixels.Height / (2.0f * halfHeight) : 0.0f;
    // The sides of the view as planes (rows of the projection added to or taken from its w row).
    const Matrix4x4 t = glm::transpose(v.Projection);
    // glm stores columns, so the transpose makes t[i] row i of the projection. The dot product of
    // this plane with a point is then clip.w + clip.x, which is not negative exactly when the
    // point is not past the left side.
    v.Sides[0] = t[3] + t[0];
    v.Sides[1] = t[3] - t[0];
    v.Sides[2] = t[3] + t[1];
    v.Sides[3] = t[3] - t[1];

    const platform::Rect screen(0.0f, 0.0f, static_cast<float>(raster.Width()), static_cast<float>(raster.Height()));
    const bool whole = v.Pixels.XMin() <= 0.0f && v.Pixels.YMin() <= 0.0f && v.Pixels.XMax() >= screen.Width &&
                       v.Pixels.YMax() >= screen.Height;
    const bool clears = camera.ClearFlags == CameraClearFlags::SolidColor || camera.ClearFlags == CameraClearFlags::Skybox;
    // What no camera clears shows the no-camera colour (not the last frame).
    if (first && !(whole && clears)) raster.Fill(screen, TriangleRaster::ToSdl(NO_CAMERA_COLOUR));
    raster.SetClip(&v.Pixels);
    if (camera.ClearFlags == CameraClearFlags::SolidColor) {
        Color bg = camera.BackgroundColor;
        // The background is painted opaque, whatever alpha the camera's colour carries.
        bg.a = 1.0f;
        raster.Fill(v.Pixels, TriangleRaster::ToSdl(bg));
    } else if (camera.ClearFlags == CameraClearFlags::Skybox) {
        raster.Gradient(v.Pixels, TriangleRaster::ToSdl(SKY_TOP), TriangleRaster::ToSdl(SKY_HORIZON));
    }

    // Projected faces are valid for one camera only. The capacity stays, so later cameras seldom
    // allocate.
    faces_.clear();
    pieces_.clear();
    for (const Renderer* r : renderers_) {
        if (!r->IsActiveAndEnabled()) continue;
        const GameObject* go = r->GetGameObject();
        // The mask has 32 bits, so a layer outside 0 to 31 is not tested against it and its
        // renderer is drawn. The range check also keeps the shift valid.
        if (go->Layer() >= 0 && go->Layer() < 32 && (camera.CullingMask & (1 << go->Layer())) == 0) continue;
        const auto material = r->GetSharedMaterial();
        Color colour = material ? material->GetColor() : DEFAULT_SURFACE;
        switch (r->Shape) {
            case RendererShape::Sprite: {
                const auto* sprite = static_cast<const platform::SpriteRenderer*>(r);
                // A sprite is tinted by its material, but without one it is multiplied by white,
                // so that the grey default for surfaces does not darken it.
                AddSprite(v, *r, sprite->Size, sprite->GetColor() * (material ? colour : Color::WHITE));
                break;
            }
            case RendererShape::Line: AddLine(v, static_cast<const platform::LineRenderer&>(*r)); break;
            case RendererShape::None:
            case RendererShape::Trail: break;
            default: AddMesh(v, *r, colour); break;
        }
    }
    for (const platform::ParticleSystem* s : systems_) {
        if (s->IsActiveAndEnabled() && s->ParticleCount() > 0) AddParticles(v, *s);
    }
    // Calling an empty std::function would throw, so overlays become pieces only when there is a
    // callback to draw them.
    if (drawOverlay) {
        for (const Overlay& o : overlays) pieces_.push_back(Piece{o.Depth, 0, 0, 0, o.Index});
    }
    // Farther pieces come first, so nearer ones paint over them. At equal depth a higher order is
    // painted later, and full ties keep the order of insertion, which puts overlays after shapes
    // and particles of order 0.
    std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) {
        if (a.Depth != b.Depth) return a.Depth > b.Depth;
        return a.Order < b.Order;
    });
    for (const Piece& piece : pieces_) {
        if (piece.Overlay >= 0) {
            drawOverlay(raster, piece.Overlay);
            // The callback has the raster to itself and may have changed the clip, so the camera's
            // rectangle is set again for the pieces that follow.
            raster.SetClip(&v.Pixels);
            continue;
        }
        for (int i = piece.First; i < piece.First + piece.Count; ++i) {
            const Face& f = faces_[static_cast<std::size_t>(i)];
            if (f.Corners == 4) {
                raster.Quad(f.P, f.Colour);
            } else {
                raster.Triangle(f.P[0], f.P[1], f.P[2], f.Colour);
            }
            // A face with n corners counts as n - 2 triangles: 1 for a triangle, 2 for a quad.
            lastTriangles_ += f.Corners - 2;
        }
    }
    // What is drawn into this raster next must not inherit this camera's rectangle.
    raster.SetClip(nullptr);
}

// Marks where the next shape's faces begin. There is a single marker, so pieces cannot nest, and
// each shape must be ended before another begins.
void WorldDrawer::BeginPiece() { pieceStart_ = static_cast<int>(faces_.size()); }

// Takes the faces added since BeginPiece as one piece. It stores indices rather than pointers
// because faces_ may reallocate as it grows. A shape that added no faces leaves no piece, so a
// depth of -1 never reaches the sort.
void WorldDrawer::EndPiece(float depth, int order) {
    const int count = static_cast<int>(faces_.size()) - pieceStart_;
    if (count > 0) pieces_.push_back(Piece{depth, order, pieceStart_, count});
}

float WorldDrawer::AddTriangle(const View& v, const Vector3 (&cam)[3], SDL_Color colour) {
    // A triangle is dropped only when all its corners are past the far plane; one that merely
    // reaches beyond it is kept uncut.
    if (cam[0].z > v.Far && cam[1].z > v.Far && cam[2].z > v.Far) return -1.0f;
    // Cut away what lies in front of the near plane: 0, 1 or 2 triangles remain.
    Vector3 poly[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const Vector3 a = cam[i];
        const Vector3 b = cam[(i + 1) % 3];
        const bool aIn = !Behind(a, v.Near);
        const bool bIn = !Behind(b, v.Near);
        // Walks the edges, keeping corners in front and adding a point where an edge crosses the
        // plane, so the corners stay in order round the shape. With only the third corner behind,
        // the result is a, b, the cut on b-c and the cut on c-a: 4 corners. With two behind it is
        // 3, and with all behind 0.
        if (aIn) poly[n++] = a;
        if (aIn != bIn) poly[n++] = CutAtNear(a, b, v.Near);
    }
    if (n < 3) return -1.0f;
    Vector2 s[4];
    float depth = 0.0f;
    for (int i = 0; i < n; ++i) {
        s[i] = Project(v, poly[i]);
        depth = std::max(depth, poly[i].z);
    }
    // Off the camera's rectangle on one side: nothing to draw.
    auto allBeyond = [&](auto beyond) {
        for (int i = 0; i < n; ++i) {
            if (!beyond(s[i])) return false;
        }
        return true;
    };
    const platform::Rect& px = v.Pixels;
    // All corners must lie past the same side. A triangle that passes a corner of the rectangle
    // without touching it may still be kept, and the raster's clip deals with it.
    if (allBeyond([&](Vector2 p) { return p.x < px.XMin(); }) || allBeyond([&](Vector2 p) { return p.x > px.XMax(); }) ||
        allBeyond([&](Vector2 p) { return p.y < px.YMin(); }) || allBeyond([&](Vector2 p) { return p.y > px.YMax(); }))
        return -1.0f;
    // With 3 corners s[3] holds nothing of use; Corners tells DrawCamera to leave it alone.
    faces_.push_back(Face{{s[0], s[1], s[2], s[3]}, colour, n});
    return depth;
}

void WorldDrawer::AddScreenQuad(const Vector2 (&p)[4], SDL_Color colour) {
    faces_.push_back(Face{{p[0], p[1], p[2], p[3]}, colour, 4});
}

void WorldDrawer::AddMesh(const View& v, const Renderer& r, Color colour) {
    // This first lookup serves to rule out shapes without a mesh and to get the radius for
    // culling; the mesh to draw is chosen later by its size on screen.
    const PrimitiveMesh* full = PrimitiveMesh::Of(r.Shape);
    if (!full) return;
    Matrix4x4 model = r.GetTransform()->LocalToWorldMatrix();
    if (r.Shape == RendererShape::Mesh) {
        // A mesh asset is drawn as the box of its bounds.
        model = glm::scale(glm::translate(model, r.LocalBounds.Center()), r.LocalBounds.Size());
    }
    const Matrix4x4 mv = v.WorldToCamera * model;
    // The sphere around the shape, in camera space: nothing to draw when it lies wholly outside.
    const glm::mat3 linear(mv);
    // The columns' lengths are the scales along the three axes. With scales 1, 3 and 1 the radius
    // grows by 3, so the sphere takes in the stretched axis.
    const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    const float radius = full->Radius * scale;
    const Vector3 centre(mv[3]);
    if (centre.z + radius < v.Near || centre.z - radius > v.Far) return;
    for (const Vector4& side : v.Sides) {
        const float reach = glm::length(Vector3(side));
        // The planes are not of unit length, so the dot product is the distance times reach.
        // Scaling the radius instead of dividing gives the same test: with reach 2 and radius 1,
        // the shape is outside below -2.
        if (reach > 0.0f && glm::dot(Vector3(side), centre) + side.w < -radius * reach) return;
    }
    const PrimitiveMesh* mesh = PrimitiveMesh::Of(r.Shape, PrimitiveMesh::DetailFor(radius * PixelsPerUnit(v, centre.z)));

    // A negative determinant means the shape is mirrored, for instance by a scale of -1 on one
    // axis. That reverses the winding of its triangles, so the normals have to be flipped back or
    // the wrong faces would be culled.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const std::size_t count = mesh->Vertices.size();
    camVertices_.resize(count);
    screenVertices_.resize(count);
    // A shape wholly between the near and far planes is projected corner by corner, once.
    const bool inside = centre.z - radius >= v.Near && centre.z + radius <= v.Far;
    for (std::size_t i = 0; i < count; ++i) {
        camVertices_[i] = Mul(mv, mesh->Vertices[i]);
        // When the shape may cross the near or far plane, screenVertices_ keeps stale values from
        // earlier shapes. Its triangles then go through AddTriangle, which projects for itself.
        if (inside) screenVertices_[i] = Project(v, camVertices_[i]);
    }
    const auto& tris = mesh->Triangles;
    BeginPiece();
    float farthest = -1.0f;
    // Whether triangle t (its first index) faces the camera, and its lit colour.
    auto shade = [&](std::size_t t, SDL_Color& shaded) {
        const Vector3 a = camVertices_[static_cast<std::size_t>(tris[t])];
        const Vector3 b = camVertices_[static_cast<std::size_t>(tris[t + 1])];
        const Vector3 c = camVertices_[static_cast<std::size_t>(tris[t + 2])];
        Vector3 normal = glm::cross(b - a, c - a);
        if (mirrored) normal = -normal;
        // Orthographic sight lines all run along z, so the sign of normal.z decides. In
        // perspective the eye is at the origin and a is itself the sight line. A triangle without
        // area has a zero normal and fails either test.
        const bool facing = v.Ortho ? normal.z < 0.0f : glm::dot(normal, a) < 0.0f;
        if (!facing) return false;
        const float len = glm::length(normal);
        const float lit = len > 0.0f ? std::max(0.0f, glm::dot(normal / len, v.Light)) : 0.0f;
        // For example, lit = 0.6 gives 0.5 + 0.5 * 0.6 = 0.8 of the surface colour. Alpha is not
        // shaded.
        const float k = AMBIENT + DIFFUSE * lit;
        shaded = TriangleRaster::ToSdl(Color(colour.r * k, colour.g * k, colour.b * k, colour.a));
        return true;
    };
    auto same = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    int known = -1;  // the triangle whose facing and colour are in `next` (looked at for a quad)
    bool nextFacing = false;
    SDL_Color next{0, 0, 0, 0};
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        // If the previous round already examined this triangle as a possible second half, its
        // result is reused; otherwise shade overwrites this value.
        SDL_Color shaded = next;
        if (!(known == static_cast<int>(i) ? nextFacing : shade(i, shaded))) continue;
        const std::size_t idx[3] = {static_cast<std::size_t>(tris[i]), static_cast<std::size_t>(tris[i + 1]),
                                    static_cast<std::size_t>(tris[i + 2])};
        const Vector3 cam[3] = {camVertices_[idx[0]], camVertices_[idx[1]], camVertices_[idx[2]]};
        if (!inside) {
            farthest = std::max(farthest, AddTriangle(v, cam, shaded));
            continue;
        }
        farthest = std::max({farthest, cam[0].z, cam[1].z, cam[2].z});
        // The two halves of a flat quad (next to each other in the mesh, sharing a side, lit alike)
        // go out as one convex quad.
        if (i + 5 < tris.size()) {
            known = static_cast<int>(i + 3);
            nextFacing = shade(i + 3, next);
            Vector2 quad[4];
            if (nextFacing && same(next, shaded) &&
                JoinedQuad(idx, {static_cast<std::size_t>(tris[i + 3]), static_cast<std::size_t>(tris[i + 4]),
                                 static_cast<std::size_t>(tris[i + 5])},
                           quad)) {
                faces_.push_back(Face{{quad[0], quad[1], quad[2], quad[3]}, shaded, 4});
                for (int k = 3; k < 6; ++k) farthest = std::max(farthest, camVertices_[static_cast<std::size_t>(tris[i + k])].z);
                // Together with the loop's own step this passes over the second half, which has
                // just been drawn as part of the quad.
                i += 3;
                continue;
            }
        }
        faces_.push_back(Face{{screenVertices_[idx[0]], screenVertices_[idx[1]], screenVertices_[idx[2]]}, shaded});
    }
    // Remains -1 only if nothing was added, in which case EndPiece ignores it.
    EndPiece(farthest, r.SortingOrder);
}

bool WorldDrawer::JoinedQuad(const std::size_t (&t)[3], const std::size_t (&u)[3], Vector2 (&quad)[4]) const {
    // t's corner that u lacks, then round t: the side u shares is t[k + 1] to t[k + 2].
    auto in = [](std::size_t x, const std::size_t (&w)[3]) { return x == w[0] || x == w[1] || x == w[2]; };
    // Triangles sharing a side have one corner each that the other lacks. For t = 0, 1, 2 and u =
    // 0, 2, 3, k points at corner 1 and m at corner 3, so the quad is 1, 2, 3, 0. Two unmatched
    // corners mean no shared side, and none means the same three corners.
    int k = -1;
    for (int i = 0; i < 3; ++i) {
        if (in(t[i], u)) continue;
        if (k >= 0) return false;
        k = i;
    }
    int m = -1;
    for (int i = 0; i < 3; ++i) {
        if (in(u[i], t)) continue;
        if (m >= 0) return false;
        m = i;
    }
    if (k < 0 || m < 0) return false;
    quad[0] = screenVertices_[t[k]];
    quad[1] = screenVertices_[t[(k + 1) % 3]];
    quad[2] = screenVertices_[u[m]];
    quad[3] = screenVertices_[t[(k + 2) % 3]];
    // Convex on screen: every corner turns the same way.
    float turns[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = quad[(i + 1) % 4] - quad[i], b = quad[(i + 2) % 4] - quad[(i + 1) % 4];
        // The cross product of two successive sides, whose sign tells which way the outline turns.
        // Three corners in a line give 0, which fails both tests below, and the caller then draws
        // two triangles.
        turns[i] = a.x * b.y - a.y * b.x;
    }
    const bool left = turns[0] > 0.0f && turns[1] > 0.0f && turns[2] > 0.0f && turns[3] > 0.0f;
    const bool right = turns[0] < 0.0f && turns[1] < 0.0f && turns[2] < 0.0f && turns[3] < 0.0f;
    return left || right;
}

void WorldDrawer::AddSprite(const View& v, const Renderer& r, Vector2 size, Color colour) {
    const Matrix4x4 mv = v.WorldToCamera * r.GetTransform()->LocalToWorldMatrix();
    const Vector2 h = size * 0.5f;
    // The corners go round the sprite's rectangle, centred on its origin in its own xy plane. The
    // two triangles below share the diagonal from c[0] to c[2], and with no facing test the sprite
    // shows from both sides.
    const Vector3 c[4] = {Mul(mv, {-h.x, -h.y, 0.0f}), Mul(mv, {-h.x, h.y, 0.0f}), Mul(mv, {h.x, h.y, 0.0f}),
                          Mul(mv, {h.x, -h.y, 0.0f})};
    const SDL_Color sdl = TriangleRaster::ToSdl(colour);
    BeginPiece();
    const float a = AddTriangle(v, {c[0], c[1], c[2]}, sdl);
    const float b = AddTriangle(v, {c[0], c[2], c[3]}, sdl);
    // A half that was dropped returns -1, so the maximum is the depth of what remains.
    EndPiece(std::max(a, b), r.SortingOrder);
}

void WorldDrawer::AddLine(const View& v, const platform::LineRenderer& line) {
    const int count = line.PositionCount();
    if (count < 2) return;
    const Matrix4x4 toCam =
        line.UseWorldSpace ? v.WorldToCamera : v.WorldToCamera * line.GetTransform()->LocalToWorldMatrix();
    // A loop has one more segment, from the last position back to the first: with 4 positions,
    // segment 3 runs from 3 to 4 % 4 = 0.
    const int segments = line.Loop ? count : count - 1;
    BeginPiece();
    float farthest = -1.0f;
    for (int i = 0; i < segments; ++i) {
        const Vector3 a = Mul(toCam, line.GetPosition(i));
        const Vector3 b = Mul(toCam, line.GetPosition((i + 1) % count));
        // Segments are not cut at the near plane; one with either end behind it is left out whole,
        // since such an end has no usable projection.
        if (Behind(a, v.Near) || Behind(b, v.Near)) continue;
        // Width and colour are taken at the segment's middle. With 4 segments the first has t =
        // 0.125, so a width going from 1 to 3 is 1.25 there.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const float width = line.StartWidth + (line.EndWidth - line.StartWidth) * t;
        const Vector2 sa = Project(v, a);
        const Vector2 sb = Project(v, b);
        Vector2 dir = sb - sa;
        const float len = glm::length(dir);
        // Ends that fall on nearly the same pixel position give no direction to widen the line
        // across, and dividing by len would blow up.
        if (len < 1e-3f) continue;
        dir /= len;
        const Vector2 side(-dir.y, dir.x);
        // Each end gets its own half width, so the line tapers with distance. The floor of 0.5
        // keeps it at least one pixel wide.
        const float ha = std::max(0.5f, 0.5f * width * PixelsPerUnit(v, a.z));
        const float hb = std::max(0.5f, 0.5f * width * PixelsPerUnit(v, b.z));
        const Vector2 quad[4] = {sa - side * ha, sa + side * ha, sb + side * hb, sb - side * hb};
        const Color colour = Color::Lerp(line.StartColor, line.EndColor, t);
        AddScreenQuad(quad, TriangleRaster::ToSdl(colour));
        farthest = std::max({farthest, a.z, b.z});
    }
    EndPiece(farthest, line.SortingOrder);
}

void WorldDrawer::AddParticles(const View& v, const platform::ParticleSystem& system) {
    particles_.resize(static_cast<std::size_t>(system.ParticleCount()));
    // Only the first n entries are read, as n is the number actually filled in.
    const int n = system.GetParticles(particles_);
    const bool local = system.Main().SimulationSpace == platform::ParticleSystemSimulationSpace::Local;
    // Particles simulated in local space move with their system and need its transform; the others
    // already hold world positions.
    const Matrix4x4 toCam = local ? v.WorldToCamera * system.GetTransform()->LocalToWorldMatrix() : v.WorldToCamera;
    for (int i = 0; i < n; ++i) {
        const platform::Particle& p = particles_[static_cast<std::size_t>(i)];
        const Vector3 cam = Mul(toCam, p.Position);
        if (Behind(cam, v.Near) || cam.z > v.Far) continue;
        const Vector2 s = Project(v, cam);
        if (!v.Pixels.Contains(s)) continue;
        // A tenth of the projected size, held between the limits: size 1 at 100 pixels per unit
        // gives 10, clamped to 6, so half is 3.
        const float half = 0.5f * std::clamp(p.StartSize * PixelsPerUnit(v, cam.z) * 0.1f, MIN_POINT, MAX_POINT);
        const Vector2 quad[4] = {s + Vector2(-half, -half), s + Vector2(-half, half), s + Vector2(half, half),
                                 s + Vector2(half, -half)};
        // Each particle is a piece of its own, so it sorts by its own depth and can lie behind one
        // shape and in front of another.
        BeginPiece();
        AddScreenQuad(quad, SDL_Color{p.StartColor.r, p.StartColor.g, p.StartColor.b, p.StartColor.a});
        EndPiece(cam.z, 0);
    }
}

}  // namespace quillon::frontend
