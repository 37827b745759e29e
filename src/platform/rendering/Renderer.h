#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/EnumNames.h"
#include "platform/object/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/rendering/Material.h"
#include "platform/ui/graphics/Sprite.h"

namespace quillon::platform {

template <class T>
class Reflection;

// What the desktop front end draws for a renderer.
enum class RendererShape { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad, Mesh, Sprite, Line, Trail };

// Something drawn: its materials, a shape the front end knows, bounds and draw order. Data only;
// nothing is drawn here. Enabled renderers are listed in the engine's RendererRegistry, which also
// raises OnBecameVisible and OnBecameInvisible on their objects.
class Mesh;

QUILLON_ENUM_NAMES_DECLARE(RendererShape)

class Renderer : public Behaviour {
public:
    static void Reflect(Reflection<Renderer>& r);

    // The running engine's enabled renderers (see RendererRegistry::Renderers).
    static const std::vector<Renderer*>& AllRenderers();
    // Seen by an enabled camera at the last visibility pass.
    bool IsVisible() const { return registry_.Visible; }

    Renderer() = default;
    Renderer(const Renderer&) = default;
    ~Renderer() override;
    void OnEnable() override;
    void OnDisable() override;

    RendererShape Shape = RendererShape::Cube;
    std::string MeshName;  // for Mesh shapes: an asset name
    Bounds LocalBounds{Vector3(0.0f), Vector3(1.0f)};
    int SortingOrder = 0;
    std::string SortingLayerName = "Default";
    bool ShadowCasting = true;
    bool ReceiveShadows = true;

    // Shared materials are used as they are (changing one changes every user).
    std::shared_ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material, made on first access.
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material);
    // Own copies of all materials.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();

    // The mesh drawn; setting one takes its shape, name and bounds.
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

    // The world-space box around LocalBounds as the transform places it.
    Bounds WorldBounds() const;

private:
    friend class RendererRegistry;
    // The place in the registry; a copy starts unlisted.
    struct RegistrySlot {
        int Index = -1;
        bool Visible = false;
        RegistrySlot() = default;
        RegistrySlot(const RegistrySlot&) {}
        RegistrySlot& operator=(const RegistrySlot&) { return *this; }
    };
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;
    std::shared_ptr<Mesh> mesh_;
    RegistrySlot registry_;
};

class MeshRenderer final : public Renderer {
    QUILLON_COMPONENT(MeshRenderer)
};

class SkinnedMeshRenderer final : public Renderer {
    QUILLON_COMPONENT(SkinnedMeshRenderer)

public:
    static void Reflect(Reflection<SkinnedMeshRenderer>& r);
    SkinnedMeshRenderer() { Shape = RendererShape::Mesh; }
    bool UpdateWhenOffscreen = false;
};

class SpriteRenderer final : public Renderer {
    QUILLON_COMPONENT(SpriteRenderer)

public:
    static void Reflect(Reflection<SpriteRenderer>& r);
    SpriteRenderer() { Shape = RendererShape::Sprite; }
    std::string SpriteName;
    // The sprite drawn; setting one names it in SpriteName too.
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    bool FlipX = false;
    bool FlipY = false;
    Vector2 Size{1.0f, 1.0f};
    platform::Color GetColor() const { return color_; }
    void SetColor(platform::Color c) { color_ = c; }

private:
    platform::Color color_ = platform::Color::WHITE;
    SpritePtr sprite_;
};

class LineRenderer final : public Renderer {
    QUILLON_COMPONENT(LineRenderer)

public:
    static void Reflect(Reflection<LineRenderer>& r);
    LineRenderer() { Shape = RendererShape::Line; }
    std::vector<Vector3> Positions;
    float StartWidth = 1.0f;
    float EndWidth = 1.0f;
    platform::Color StartColor = platform::Color::WHITE;
    platform::Color EndColor = platform::Color::WHITE;
    bool UseWorldSpace = true;
    bool Loop = false;
    int PositionCount() const { return static_cast<int>(Positions.size()); }
    void SetPositionCount(int count) { Positions.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
};

class TrailRenderer final : public Renderer {
    QUILLON_COMPONENT(TrailRenderer)

public:
    static void Reflect(Reflection<TrailRenderer>& r);
    TrailRenderer() { Shape = RendererShape::Trail; }
    float TrailTime = 5.0f;  // seconds a trail point lives
    bool Emitting = true;
    float StartWidth = 1.0f;
    float EndWidth = 0.0f;
    // Forget the trail drawn so far.
    void Clear() { ++clearCount_; }
    int ClearCount() const { return clearCount_; }

private:
    int clearCount_ = 0;
};

}  // namespace quillon::platform
