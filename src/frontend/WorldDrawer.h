#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "frontend/PixelImage.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"
#include "platform/particles/ParticleSystem.h"

namespace quillon::platform {
class Camera;
class GameObject;
class LineRenderer;
class Renderer;
class RenderTexture;
class Texture;
}  // namespace quillon::platform

namespace quillon::frontend {

class TriangleRaster;

// Draws the world as the cameras see it into a triangle raster: every camera that draws to the
// screen, lowest depth first, clears its part of the screen and draws the active renderers on its
// layers as flat-shaded filled triangles, with particles as small points of their start colour.
// Shapes wholly outside the view are skipped before their corners are projected, and round shapes
// small on screen use fewer segments. Back faces are culled, so a (convex) shape's own triangles
// never overlap; shapes are drawn back to front by the depth of their farthest visible corner,
// which keeps a ground plane under what stands on it. A camera with a target texture draws into
// a raster of that texture's size, which raw images then show.
class WorldDrawer {
public:
    WorldDrawer();

    // Something drawn among the main camera's shapes as though it were one: at its camera-space
    // depth, by a call with its index.
    struct Overlay {
        float Depth;
        int Index;
    };
    using OverlayDrawer = std::function<void(TriangleRaster&, int)>;

    // Draws the screen's cameras into `screen`, and those with target textures into rasters of
    // their own; `overlays` among the main camera's shapes on the screen, each by `drawOverlay`.
    void Draw(TriangleRaster& screen, const std::vector<Overlay>& overlays = {}, const OverlayDrawer& drawOverlay = {});
    // What the cameras drew into a render texture this frame; empty for others.
    PixelImage TargetPicture(const platform::Texture* texture) const;
    // Triangles drawn by the last Draw.
    int TriangleCount() const { return lastTriangles_; }

private:
    // A triangle, or a convex quadrilateral (corners in order round it).
    struct Face {
        platform::Vector2 P[4];
        SDL_Color Colour;
        int Corners = 3;
    };
    // The faces of one shape (or particle), drawn together.
    struct Piece {
        float Depth;
        int Order;  // sorting order of the renderer, for equal depths
        int First;
        int Count;
        int Overlay = -1;  // an overlay's index instead of faces
    };
    struct View {
        const platform::Camera* Cam;
        platform::Matrix4x4 WorldToCamera;
        platform::Matrix4x4 Projection;
        platform::Rect Pixels;
        platform::Vector3 Light;  // towards the light, in camera space
        float Near, Far;
        bool Ortho;
        platform::Vector4 Sides[4];  // left, right, bottom, top planes in camera space (inside >= 0)
        float PixelsPerUnitAtOne;  // perspective: pixels per world unit at depth 1; orthographic: everywhere
    };

    void Collect(const platform::GameObject& go);
    void DrawCamera(TriangleRaster& raster, const platform::Camera& camera, bool first, const std::vector<Overlay>& overlays,
                    const OverlayDrawer& drawOverlay);
    void AddMesh(const View& v, const platform::Renderer& r, platform::Color colour);
    // The quad that mesh triangles t and u (their corner indices) make when they share a side,
    // in screen corners round it; false when they do not, or when it is not convex on screen.
    bool JoinedQuad(const std::size_t (&t)[3], const std::size_t (&u)[3], platform::Vector2 (&quad)[4]) const;
    void AddSprite(const View& v, const platform::Renderer& r, platform::Vector2 size, platform::Color colour);
    void AddLine(const View& v, const platform::LineRenderer& line);
    void AddParticles(const View& v, const platform::ParticleSystem& system);
    // Adds a camera-space triangle to the current piece (cut at the near plane); returns the
    // farthest depth it reached, or a negative number when nothing was added.
    float AddTriangle(const View& v, const platform::Vector3 (&cam)[3], SDL_Color colour);
    void AddScreenQuad(const platform::Vector2 (&p)[4], SDL_Color colour);
    void BeginPiece();
    void EndPiece(float depth, int order);
    platform::Vector2 Project(const View& v, platform::Vector3 cam) const;
    float PixelsPerUnit(const View& v, float depth) const;

    struct Target {
        std::weak_ptr<platform::RenderTexture> Owner;
        std::unique_ptr<TriangleRaster> Raster;
        bool Drawn = false;  // this frame
    };

    std::unordered_map<const platform::RenderTexture*, Target> targets_;
    std::vector<platform::Renderer*> renderers_;
    std::vector<platform::ParticleSystem*> systems_;
    std::vector<const platform::Camera*> cameras_;
    std::vector<Face> faces_;
    std::vector<Piece> pieces_;
    int pieceStart_ = 0;
    std::vector<platform::Vector3> camVertices_;
    std::vector<platform::Vector2> screenVertices_;
    std::vector<platform::Particle> particles_;
    int lastTriangles_ = 0;
};

}  // namespace quillon::frontend
