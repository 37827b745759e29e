#pragma once

#include <vector>

#include <SDL.h>

#include "frontend/PixelImage.h"
#include "frontend/TextureLibrary.h"
#include "frontend/WorldDrawer.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/graphics/Sprite.h"

namespace quillon::platform {
class Canvas;
class Graphic;
class Image;
class RawImage;
class TextLabel;
}  // namespace quillon::platform

namespace quillon::frontend {

class GlyphAtlas;
class TriangleRaster;

// Draws the UI over the world in canvas sorting and sibling order: images (colour, sprite texture
// or a swatch for a sprite without one, sliced, horizontal, vertical and radial fills), raw images,
// text in DejaVu Sans with rich-text colours and inline sprites, drop shadows and outlines,
// render textures, canvas-group alpha, and the clipping of masks (scroll views). A world-space canvas (health bars
// over enemies) is projected with the main camera and drawn among its shapes, at the depth of its
// farthest corner (so a box in front hides it); its graphics behind the camera are not drawn.
class UiDrawer {
public:
    // `world` gives raw images showing a render texture what its cameras drew this frame.
    UiDrawer(GlyphAtlas& glyphs, TextureLibrary& textures, const WorldDrawer& world);

    // Takes this frame's UI from the UI system.
    void Collect();
    // The world-space canvases collected, for the world to draw among the main camera's shapes.
    const std::vector<WorldDrawer::Overlay>& Overlays() const { return overlays_; }
    // Draws one world-space canvas (an index from Overlays()).
    void DrawOverlay(TriangleRaster& raster, int index);
    // Draws the rest of the collected UI over the world: the screen's canvases, and world-space
    // ones that the world did not draw (when the main camera draws into a texture).
    void Draw(TriangleRaster& raster);
    // Graphics drawn by the last Draw.
    int ElementCount() const { return lastCount_; }

private:
    // Where a graphic is drawn: its local-to-screen matrix and, for shadows, an offset and colour.
    struct Pass {
        platform::Matrix4x4 ToScreen;  // local to screen pixels; with Projected, local to clip space
        bool Projected = false;
        platform::Rect Viewport;       // the pixels clip space maps to, when projected
        platform::Vector2 Offset{0.0f, 0.0f};  // local units
        bool Shadowed = false;
        platform::Color ShadowColour;
    };
    // A picture to fill a rectangle with: a texture part, or a flat colour.
    struct Picture {
        PixelImage Texture;  // empty for a flat colour
        float U0 = 0, V0 = 0, U1 = 1, V1 = 1;  // texture part (v down)
        platform::Vector4 Border{0, 0, 0, 0};  // sliced borders in local units: left, bottom, right, top
        platform::Color Tint = platform::Color::WHITE;
    };

    // The graphics of one world-space canvas, side by side in `grouped_`.
    struct Group {
        const platform::Canvas* Root;
        float Depth;
        int First;
        int Count;
        bool Drawn;
    };

    static const platform::Canvas* WorldCanvasOf(const platform::Graphic& g);
    void DrawItem(TriangleRaster& raster, const platform::UiDrawItem& item);
    void DrawGraphic(TriangleRaster& raster, const platform::Graphic& g, const Pass& pass);
    void DrawImage(TriangleRaster& raster, const platform::Image& image, const Pass& pass, platform::Color colour);
    void DrawRawImage(TriangleRaster& raster, const platform::RawImage& image, const Pass& pass, platform::Color colour);
    void DrawText(TriangleRaster& raster, const platform::TextLabel& label, const Pass& pass, platform::Color colour);
    Picture PictureOf(const platform::SpritePtr& sprite, bool sliced);
    // Fills `area` (a part of `frame`, both local) with the part of the picture that falls on it.
    void FillArea(TriangleRaster& raster, const Pass& pass, const platform::Rect& frame, const platform::Rect& area,
                  const Picture& picture, platform::Color colour);
    void FillSliced(TriangleRaster& raster, const Pass& pass, const platform::Rect& frame, const Picture& picture,
                    platform::Color colour);
    void FillRadial(TriangleRaster& raster, const Pass& pass, const platform::Rect& frame, platform::Vector2 centre,
                    float startDegrees, float sweepDegrees, const Picture& picture, platform::Color colour);
    // A quad of screen corners in order around it, flat or showing `uv` of a picture.
    static void Quad(TriangleRaster& raster, const platform::Vector2 (&p)[4], SDL_Color colour,
                     const PixelImage* image = nullptr, const platform::Vector2 (*uv)[4] = nullptr);
    platform::Vector2 ToScreen(const Pass& pass, platform::Vector2 local) const;

    GlyphAtlas& glyphs_;
    TextureLibrary& textures_;
    const WorldDrawer& world_;
    std::vector<platform::UiDrawItem> items_;
    std::vector<int> groupOf_;  // by item: its world-space group, or -1
    std::vector<Group> groups_;
    std::vector<int> grouped_;  // item indices by group
    std::vector<WorldDrawer::Overlay> overlays_;
    std::vector<float> angles_;
    int lastCount_ = 0;
};

}  // namespace quillon::frontend
