#pragma once

#include <SDL.h>

#include "frontend/GlyphAtlas.h"
#include "frontend/TextureLibrary.h"
#include "frontend/TriangleRaster.h"
#include "frontend/UiDrawer.h"
#include "frontend/WorldDrawer.h"

namespace quillon::frontend {

// Everything one frame shows on one SDL renderer: the world through its cameras, then the UI over
// it, all filled by the CPU into one frame that is copied over the whole output. Works on any
// renderer, a window's or a software one over a plain surface.
class FrameDrawer {
public:
    explicit FrameDrawer(SDL_Renderer* renderer);

    // Draws the current engine's world and UI into the renderer (not presented).
    void Draw();

    const WorldDrawer& World() const { return world_; }
    const UiDrawer& Ui() const { return ui_; }

private:
    SDL_Renderer* renderer_;
    TriangleRaster raster_;
    GlyphAtlas glyphs_;
    TextureLibrary textures_;
    WorldDrawer world_;
    UiDrawer ui_;
    bool warnedRaster_ = false;
};

}  // namespace quillon::frontend
