/*
 * Draws one frame in a fixed order: world, overlays, UI, then the copy to the renderer.
 */
#include "frontend/FrameDrawer.h"

#include <string>

#include "platform/log/Log.h"

namespace quillon::frontend {

FrameDrawer::FrameDrawer(SDL_Renderer* renderer) : renderer_(renderer), ui_(glyphs_, textures_, world_) {}

void FrameDrawer::Draw() {
    raster_.Begin(renderer_);
    // Must precede the world's drawing, which takes the overlays and calls back to draw each by
    // index.
    ui_.Collect();
    world_.Draw(raster_, ui_.Overlays(), [this](TriangleRaster& raster, int index) { ui_.DrawOverlay(raster, index); });
    ui_.Draw(raster_);
    // The flag limits the error to one log entry, not one per frame.
    if (!raster_.Present() && !warnedRaster_) {
        warnedRaster_ = true;
        platform::Log::Error(std::string("The frame could not be shown: SDL refused its frame texture (") + SDL_GetError() +
                             "); the window stays as it is. Try another SDL render driver (SDL_RENDER_DRIVER=software).");
    }
}

}  // namespace quillon::frontend
