#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "frontend/PixelImage.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Rect.h"

namespace quillon::frontend {

// One frame of pixels filled on the CPU: the world's flat-coloured triangles, then the UI's
// rectangles, pictures and glyphs blended over them, handed to an SDL renderer as one streaming
// texture (one upload a frame). A pixel is covered when its centre lies inside the shape (a
// triangle's top-left edges included; a rectangle's left and top edges). Points are engine screen
// pixels (origin at the bottom left, y up). Colours blend as SDL's blend mode does: the source's
// alpha over what is there, the frame itself staying opaque.
class TriangleRaster {
public:
    TriangleRaster() = default;
    ~TriangleRaster();
    TriangleRaster(const TriangleRaster&) = delete;
    TriangleRaster& operator=(const TriangleRaster&) = delete;

    static constexpr int MAX_SIDE = 8192;

    // A colour in bytes, each channel held within 0 and 1 (not a number as 0).
    static SDL_Color ToSdl(platform::Color c) {
        auto channel = [](float v) {
            v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
            return static_cast<Uint8>(v * 255.0f + 0.5f);
        };
        return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }

    // Starts a frame of the renderer's output size (or of the size given, at most MAX_SIDE a
    // side), drawn straight into a streaming texture of that renderer (made on first use; into a
    // buffer of its own when SDL refuses one). A null renderer draws into the buffer (a render
    // target's picture, read through Image()).
    void Begin(SDL_Renderer* renderer);
    void Begin(SDL_Renderer* renderer, int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // What follows is cut to a screen rectangle (engine pixels); null for the whole frame.
    void SetClip(const platform::Rect* clip);
    // Fills a rectangle (cut to the clip); blended over what is there when the colour is not opaque.
    void Fill(const platform::Rect& r, SDL_Color colour);
    // A rectangle shaded from `top` to `bottom` (opaque).
    void Gradient(const platform::Rect& r, SDL_Color top, SDL_Color bottom);
    // A triangle in any winding; blended over what is there when the colour is not opaque.
    void Triangle(platform::Vector2 a, platform::Vector2 b, platform::Vector2 c, SDL_Color colour);
    // A convex quadrilateral, its corners in order round it (a pair of triangles sharing a side,
    // walked once).
    void Quad(const platform::Vector2 (&p)[4], SDL_Color colour);
    // A triangle showing a picture: `uv` are the picture coordinates of its corners (0 to 1 across
    // the picture, v from its top), sampled smoothly, tinted by `tint` (colour and alpha
    // multiplied) and blended over.
    void TexturedTriangle(const platform::Vector2 (&p)[3], const platform::Vector2 (&uv)[3], const PixelImage& image,
                          SDL_Color tint);
    // An upright rectangle showing the part of a picture from (u0, v0) at its top left corner to
    // (u1, v1) at its bottom right (picture coordinates as above; u1 < u0 mirrors it), stretched to
    // fit, tinted and blended. Drawn at its own size the picture's pixels are copied one to one.
    void Picture(const platform::Rect& r, const PixelImage& image, float u0, float v0, float u1, float v1,
                 SDL_Color tint);
    // A glyph: `width` x `height` coverage bytes (0 to 255, rows from the top, `pitch` bytes apart)
    // in `colour`, one pixel a byte, its top left corner at `topLeft` (on the pixel grid).
    void Mask(const std::uint8_t* coverage, int pitch, int width, int height, platform::Vector2 topLeft,
              SDL_Color colour);

    // The frame's pixels as drawn so far (valid until the next Begin; empty while no frame is begun
    // into a texture that has been handed over).
    PixelImage Image() const;
    // Ends the frame: its texture, ready to draw; null when it has none (SDL refused it, or no renderer).
    SDL_Texture* Finish();
    // Ends the frame and copies it over the renderer's whole output. False when SDL refused the texture.
    bool Present();

private:
    // Calls `span(y, x0, x1)` for every row a convex polygon covers inside the clip (window rows, y
    // down; x1 exclusive, x0 < x1). `q` are its `n` corners in order round it, in window pixels.
    template <class SpanFn>
    void Walk(const platform::Vector2* q, int n, SpanFn&& span) const;
    // The rows of a convex polygon from its top corner, its edges stepped by `Edge`.
    template <class Edge, class SpanFn>
    void WalkRows(const platform::Vector2* q, int n, int top, bool forwardOnRight, SpanFn& span) const;
    void Polygon(const platform::Vector2* p, int n, SDL_Color colour);  // n at most 4
    platform::Vector2 ToWindow(platform::Vector2 p) const { return {p.x, static_cast<float>(height_) - p.y}; }
    std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_; }
    void Span(int y, int x0, int x1, std::uint32_t argb, unsigned alpha);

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
