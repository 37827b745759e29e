/*
 * Holds the material ownership rules, bounds maths and registry membership behind the renderer
 * types. Enabling or disabling a renderer adds it to or takes it from the running engine's
 * registry, whose visibility pass calls back into WorldBounds. Materials live in two parallel
 * vectors, materials_ and own_, which must keep the same length. The own_ flag of a slot decides
 * whether GetMaterial and GetMaterials hand out the stored material or replace it with an instance
 * first. The Reflect functions publish fields and accessors by name.
 */
#include "platform/rendering/Renderer.h"

#include "platform/log/Log.h"
#include "platform/object/Transform.h"
#include "platform/content/Reflection.h"
#include "platform/rendering/Mesh.h"
#include "platform/rendering/RendererRegistry.h"

namespace quillon::platform {

namespace {
// Gives AllRenderers something to refer to when there is no engine or no registry, since it
// returns a reference.
const std::vector<Renderer*> NO_RENDERERS;
}  // namespace

// Asks for the registry without making one. The result is the live list and not a copy, so
// enabling or disabling a renderer while walking it changes what is being walked.
const std::vector<Renderer*>& Renderer::AllRenderers() {
    const RendererRegistry* registry = RendererRegistry::Current(false);
    return registry ? registry->Renderers() : NO_RENDERERS;
}

// The registry keeps raw pointers, so a renderer destroyed while still listed has to take itself
// out. A negative Index means it is not listed, and the lookup is skipped.
Renderer::~Renderer() {
    if (registry_.Index < 0) return;
    if (RendererRegistry* registry = RendererRegistry::Current(false)) registry->Remove(this);
}

void Renderer::OnEnable() {
    if (RendererRegistry* registry = RendererRegistry::Current(true)) registry->Add(this);
}

void Renderer::OnDisable() {
    if (RendererRegistry* registry = RendererRegistry::Current(false)) registry->Remove(this);
}

std::shared_ptr<Material> Renderer::GetSharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

// Touches slot 0 alone; further materials stay as they are. Clearing the flag makes the next
// GetMaterial copy the new material instead of handing out the shared one.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        own_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), false);
}

// The copy replaces the shared material in slot 0, so from then on GetSharedMaterial returns the
// copy as well. An empty list or a null first slot gives null and copies nothing.
std::shared_ptr<Material> Renderer::GetMaterial() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!own_[0]) {
        materials_[0] = Material::Instance(*materials_[0]);
        own_[0] = true;
    }
    return materials_[0];
}

// The given material counts as this renderer's own, so GetMaterial returns it without copying.
// SetSharedMaterial must run first: it makes slot 0 when the list is empty, and it clears the flag
// set here.
void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    own_[0] = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        // Null slots are passed over and stay not owned.
        if (!own_[i] && materials_[i]) {
            materials_[i] = Material::Instance(*materials_[i]);
            own_[i] = true;
        }
    }
    return materials_;
}

Bounds Renderer::WorldBounds() const {
    const Transform* t = GetTransform();
    // Without a transform the local box is taken as already being in world space.
    if (!t) return LocalBounds;
    const Vector3 mn = LocalBounds.Min();
    const Vector3 mx = LocalBounds.Max();
    const Matrix4x4 world = t->LocalToWorldMatrix();
    // `world * (x, y, z, 1)` is (m0 x + m1 y) + (m2 z + m3) in that order of operations; the products
    // are shared between the corners, so each corner is the same value the full product gives.
    const Vector3 m3(world[3]);
    const Vector3 xs[2] = {Vector3(world[0]) * mn.x, Vector3(world[0]) * mx.x};
    const Vector3 ys[2] = {Vector3(world[1]) * mn.y, Vector3(world[1]) * mx.y};
    // The translation is added once here, in the z term, so each corner sum below includes it
    // exactly once.
    const Vector3 zs[2] = {Vector3(world[2]) * mn.z + m3, Vector3(world[2]) * mx.z + m3};
    // Starts as a box of no size at the first corner. Starting from a default box could pull in
    // space the renderer does not fill.
    Bounds out((xs[0] + ys[0]) + zs[0], Vector3(0.0f));
    // The three low bits of i pick the minimum or maximum on x, y and z. For example i = 5 (binary
    // 101) takes maximum x, minimum y and maximum z.
    for (int i = 1; i < 8; ++i) out.Encapsulate((xs[i & 1] + ys[(i >> 1) & 1]) + zs[(i >> 2) & 1]);
    return out;
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer.SetPosition: index out of range");
        return;
    }
    Positions[static_cast<std::size_t>(index)] = p;
}

// An index out of range reads as the origin without an error, unlike SetPosition, which logs one.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3(0.0f);
    return Positions[static_cast<std::size_t>(index)];
}

QUILLON_ENUM_NAMES_DEFINE(RendererShape, None, Cube, Sphere, Capsule, Cylinder, Plane, Quad, Mesh, Sprite, Line, Trail)

void Renderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Clearing the mesh keeps the last Shape, MeshName and LocalBounds.
    if (!mesh_) return;
    Shape = mesh_->Shape;
    MeshName = mesh_->Name();
    LocalBounds = mesh_->Bounds;
}

void SpriteRenderer::SetSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    SpriteName = sprite_ ? sprite_->Name() : std::string();
}

// The mesh and the materials are registered with their setters, so a write through them also
// updates own_ and the values taken from the mesh.
void Renderer::Reflect(Reflection<Renderer>& r) {
    r.Property("Mesh", &Renderer::GetMesh, &Renderer::SetMesh)
        .Property("Materials", &Renderer::GetSharedMaterials, &Renderer::SetSharedMaterials)
        .Property("Material", &Renderer::GetSharedMaterial, &Renderer::SetSharedMaterial)
        .Field("Shape", &Renderer::Shape)
        .Field("MeshName", &Renderer::MeshName)
        .Field("LocalBounds", &Renderer::LocalBounds)
        .Field("SortingOrder", &Renderer::SortingOrder)
        .Field("SortingLayerName", &Renderer::SortingLayerName)
        .Field("ShadowCasting", &Renderer::ShadowCasting)
        .Field("ReceiveShadows", &Renderer::ReceiveShadows);
}

void SkinnedMeshRenderer::Reflect(Reflection<SkinnedMeshRenderer>& r) {
    r.Base<Renderer>().Field("UpdateWhenOffscreen", &SkinnedMeshRenderer::UpdateWhenOffscreen);
}

void SpriteRenderer::Reflect(Reflection<SpriteRenderer>& r) {
    r.Base<Renderer>()
        .Property("Sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite)
        .Field("SpriteName", &SpriteRenderer::SpriteName)
        .Property("Color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor)
        .Field("FlipX", &SpriteRenderer::FlipX)
        .Field("FlipY", &SpriteRenderer::FlipY)
        .Field("Size", &SpriteRenderer::Size);
}

void LineRenderer::Reflect(Reflection<LineRenderer>& r) {
    r.Base<Renderer>()
        .Field("Positions", &LineRenderer::Positions)
        .Field("StartWidth", &LineRenderer::StartWidth)
        .Field("EndWidth", &LineRenderer::EndWidth)
        .Field("StartColor", &LineRenderer::StartColor)
        .Field("EndColor", &LineRenderer::EndColor)
        .Field("UseWorldSpace", &LineRenderer::UseWorldSpace)
        .Field("Loop", &LineRenderer::Loop);
}

void TrailRenderer::Reflect(Reflection<TrailRenderer>& r) {
    // TrailTime is published as "Time", so a lookup by the member's own name does not find it.
    r.Base<Renderer>()
        .Field("Time", &TrailRenderer::TrailTime)
        .Field("Emitting", &TrailRenderer::Emitting)
        .Field("StartWidth", &TrailRenderer::StartWidth)
        .Field("EndWidth", &TrailRenderer::EndWidth)
        .Method("Clear", &TrailRenderer::Clear);
}

}  // namespace quillon::platform
