#include "frontend/FrameDrawer.h"

#include <string>

#include "platform/log/Log.h"

namespace quillon::frontend {

FrameDrawer::FrameDrawer(SDL_Renderer* renderer)
    : painter_(renderer), glyphs_(renderer), textures_(renderer), ui_(glyphs_, textures_, world_) {}

void FrameDrawer::Draw() {
    painter_.BeginFrame();
    raster_.Begin(painter_.Renderer());
    world_.Draw(raster_, painter_.Renderer());
    if (!raster_.Present() && !warnedRaster_) {
        warnedRaster_ = true;
        platform::Log::Error(std::string("The world could not be drawn: SDL refused its frame texture (") + SDL_GetError() +
                             "); the UI is drawn alone. Try another SDL render driver (SDL_RENDER_DRIVER=software).");
    }
    ui_.Draw(painter_);
    painter_.Flush();
}

}  // namespace quillon::frontend
