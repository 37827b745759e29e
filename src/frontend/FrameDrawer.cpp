#include "frontend/FrameDrawer.h"

namespace quillon::frontend {

FrameDrawer::FrameDrawer(SDL_Renderer* renderer)
    : painter_(renderer), glyphs_(renderer), textures_(renderer), ui_(glyphs_, textures_) {}

void FrameDrawer::Draw() {
    painter_.BeginFrame();
    world_.Draw(painter_);
    ui_.Draw(painter_);
    painter_.Flush();
}

}  // namespace quillon::frontend
