#pragma once

#include <SDL.h>

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"

namespace quillon::frontend {

// Collects coloured and textured triangles for one SDL renderer and hands them over in as few
// SDL_RenderGeometry calls as texture and clip changes allow. Points are in engine screen pixels
// (origin at the bottom left, y up); the painter turns them into SDL's window pixels.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    // Reads the output size; call before the first shape of a frame.
    void BeginFrame();
    int Width() const { return width_; }
    int Height() const { return height_; }

    static SDL_Color ToSdl(platform::Color c);

    void Triangle(platform::Vector2 a, platform::Vector2 b, platform::Vector2 c, SDL_Color colour);
    // Corners in order around the quad; `uv` (texture coordinates of the corners) with a texture.
    void Quad(const platform::Vector2 (&corners)[4], SDL_Color colour, SDL_Texture* texture = nullptr,
              const platform::Vector2 (*uv)[4] = nullptr);
    void Rect(const platform::Rect& r, SDL_Color colour);
    // A textured triangle whose texture coordinates come with it.
    void TexturedTriangle(const SDL_Vertex (&v)[3], SDL_Texture* texture);

    // Clips what follows to a screen rectangle (engine pixels); null clears the clip.
    void SetClip(const platform::Rect* clip);

    // Sends what was collected to the renderer.
    void Flush();
    // Geometry calls made since BeginFrame (for the benchmark).
    int Batches() const { return batches_; }

private:
    // Starts a new batch when the texture or the blending changes (opaque flat colours are
    // written without blending, which the software renderer fills much faster).
    void Use(SDL_Texture* texture, bool blend);
    SDL_Vertex Vertex(platform::Vector2 p, SDL_Color colour, platform::Vector2 uv = {0.0f, 0.0f}) const {
        return SDL_Vertex{SDL_FPoint{p.x, static_cast<float>(height_) - p.y}, colour, SDL_FPoint{uv.x, uv.y}};
    }

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    SDL_Texture* texture_ = nullptr;
    bool blend_ = true;
    bool clipped_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    int width_ = 0;
    int height_ = 0;
    int batches_ = 0;
};

}  // namespace quillon::frontend
