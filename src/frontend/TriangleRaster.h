#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"

namespace quillon::frontend {

// A frame of flat-coloured triangles and rectangles filled on the CPU into 32-bit ARGB pixels and
// handed to an SDL renderer as one streaming texture. The world's thousands of small triangles
// cost a fraction of what the renderer spends on each geometry triangle, and the picture is the
// same: a pixel is covered when its centre lies inside the triangle (top-left edges included).
// Points are engine screen pixels (origin at the bottom left, y up), like the painter's.
class TriangleRaster {
public:
    TriangleRaster() = default;
    ~TriangleRaster();
    TriangleRaster(const TriangleRaster&) = delete;
    TriangleRaster& operator=(const TriangleRaster&) = delete;

    static constexpr int MAX_SIDE = 8192;

    // Starts a frame of the renderer's output size (or of the size given, at most MAX_SIDE a
    // side), drawn straight into a streaming texture of that renderer (made on first use; into a
    // buffer of its own when SDL refuses one).
    void Begin(SDL_Renderer* renderer);
    void Begin(SDL_Renderer* renderer, int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // What follows is cut to a screen rectangle (engine pixels); null for the whole frame.
    void SetClip(const platform::Rect* clip);
    // Fills a rectangle (cut to the clip) with an opaque colour.
    void Fill(const platform::Rect& r, SDL_Color colour);
    // A rectangle shaded from `top` to `bottom` (opaque).
    void Gradient(const platform::Rect& r, SDL_Color top, SDL_Color bottom);
    // A triangle in any winding; blended over what is there when the colour is not opaque.
    void Triangle(platform::Vector2 a, platform::Vector2 b, platform::Vector2 c, SDL_Color colour);

    // Ends the frame: its texture, ready to draw; null when SDL refused it.
    SDL_Texture* Finish();
    // Ends the frame and copies it over the renderer's whole output. False when SDL refused the texture.
    bool Present();

private:
    void Span(int y, int x0, int x1, std::uint32_t argb, unsigned alpha) {
        x0 = x0 < clipX0_ ? clipX0_ : x0;
        x1 = x1 > clipX1_ ? clipX1_ : x1;
        if (x0 >= x1) return;
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        if (alpha >= 255) {
            for (int x = x0; x < x1; ++x) row[x] = argb;
        } else {
            Blend(row + x0, x1 - x0, argb, alpha);
        }
    }
    static void Blend(std::uint32_t* pixels, int count, std::uint32_t argb, unsigned alpha);

    std::vector<std::uint32_t> fallback_;
    std::uint32_t* pixels_ = nullptr;
    int pitch_ = 0;  // pixels from one row to the next
    int width_ = 0;
    int height_ = 0;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // window pixels, end exclusive
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool locked_ = false;
};

}  // namespace quillon::frontend
