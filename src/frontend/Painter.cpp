/*
 * Queues triangles for an SDL renderer and sends them together while texture, blending and clip
 * stay the same. BeginFrame must come before any drawing in a frame, because it reads the output
 * height that turns the engine's upward y into SDL's downward one. Use and SetClip flush the queue
 * when their state changes, and Quad flushes it before its direct fills and copies, so things
 * appear in the order they were drawn. Vertices still queued reach the renderer only through
 * Flush.
 */
#include "frontend/Painter.h"

#include <algorithm>
#include <cmath>

namespace quillon::frontend {

using platform::Vector2;

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    // Room for 16384 vertices, or 2730 quads of six. Clearing the vector keeps the room from frame
    // to frame.
    vertices_.reserve(1 << 14);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::BeginFrame() {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    vertices_.clear();
    texture_ = nullptr;
    blend_ = true;
    clipped_ = false;
    // The renderer keeps its clip between frames, so it is lifted here to agree with clipped_.
    SDL_RenderSetClipRect(renderer_, nullptr);
    batches_ = 0;
}

SDL_Color Painter::ToSdl(platform::Color c) {
    auto channel = [](float v) {
        // Written as a negated test so that NaN also becomes 0. In range values are rounded: 0.5
        // gives 127.5 + 0.5 = 128.
        if (!(v > 0.0f)) return Uint8{0};
        if (v >= 1.0f) return Uint8{255};
        return static_cast<Uint8>(v * 255.0f + 0.5f);
    };
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void Painter::Use(SDL_Texture* texture, bool blend) {
    if (texture != texture_ || blend != blend_) {
        // The queued vertices belong to the old texture and blending and must go out before these
        // are replaced.
        Flush();
        texture_ = texture;
        blend_ = blend;
    }
}

void Painter::Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color colour) {
    Use(nullptr, colour.a < 255);
    vertices_.push_back(Vertex(a, colour));
    vertices_.push_back(Vertex(b, colour));
    vertices_.push_back(Vertex(c, colour));
}

// Corners run around the shape, with Rect giving bottom left, top left, top right, bottom right.
// Upright shapes take one of two direct paths; the rest become two triangles.
void Painter::Quad(const Vector2 (&p)[4], SDL_Color colour, SDL_Texture* texture, const Vector2 (*uv)[4]) {
    const bool textured = uv && texture;
    // An upright rectangle of one colour goes out as a rectangle fill: far faster than two
    // triangles on the software renderer.
    const bool upright = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!textured && upright) {
        Flush();
        const float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
        const float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
        // SDL wants the top edge: with a height of 600, y from 100 to 150 becomes a top of 450 and
        // a height of 50.
        const SDL_FRect r{x0, static_cast<float>(height_) - y1, x1 - x0, y1 - y0};
        SDL_SetRenderDrawBlendMode(renderer_, colour.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(renderer_, &r);
        ++batches_;
        return;
    }
    // An upright, unflipped picture goes out as a copy, which the software renderer blits with its
    // fast surface paths instead of sampling two triangles.
    if (textured && upright) {
        const Vector2(&t)[4] = *uv;
        // Texture coordinates grow downwards, so the top corner must have the smaller y. Mirrored
        // or empty shapes fail these tests and are drawn as triangles.
        if (t[0].x == t[1].x && t[1].y == t[2].y && t[2].x == t[3].x && t[3].y == t[0].y && t[1].x < t[2].x &&
            t[1].y < t[0].y && p[1].x < p[2].x && p[0].y < p[1].y) {
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            // Fractions of the texture become whole texels: 0.25 to 0.5 of a 64 wide texture is x
            // 16, width 16.
            const SDL_Rect src{static_cast<int>(std::lround(t[1].x * static_cast<float>(tw))),
                               static_cast<int>(std::lround(t[1].y * static_cast<float>(th))),
                               static_cast<int>(std::lround((t[2].x - t[1].x) * static_cast<float>(tw))),
                               static_cast<int>(std::lround((t[0].y - t[1].y) * static_cast<float>(th)))};
            const SDL_FRect dst{p[1].x, static_cast<float>(height_) - p[1].y, p[2].x - p[1].x, p[1].y - p[0].y};
            Flush();
            SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
            SDL_SetTextureAlphaMod(texture, colour.a);
            SDL_RenderCopyF(renderer_, texture, &src, &dst);
            // The tint stays on the texture until changed, so it is set back to white for the next
            // user.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            ++batches_;
            return;
        }
    }
    Use(textured ? texture : nullptr, textured || colour.a < 255);
    static constexpr Vector2 NO_UV[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const Vector2(&t)[4] = textured ? *uv : NO_UV;
    // Split along the diagonal from corner 0 to corner 2, which suits convex shapes.
    vertices_.push_back(Vertex(p[0], colour, t[0]));
    vertices_.push_back(Vertex(p[1], colour, t[1]));
    vertices_.push_back(Vertex(p[2], colour, t[2]));
    vertices_.push_back(Vertex(p[0], colour, t[0]));
    vertices_.push_back(Vertex(p[2], colour, t[2]));
    vertices_.push_back(Vertex(p[3], colour, t[3]));
}

void Painter::Rect(const platform::Rect& r, SDL_Color colour) {
    const Vector2 corners[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    Quad(corners, colour);
}

void Painter::TexturedTriangle(const SDL_Vertex (&v)[3], SDL_Texture* texture) {
    Use(texture, true);
    for (const SDL_Vertex& x : v) {
        SDL_Vertex flipped = x;
        flipped.position.y = static_cast<float>(height_) - x.position.y;
        vertices_.push_back(flipped);
    }
}

// Rounds outwards so that partly covered pixels stay visible: x from 10.4 to 20.2 gives 10 to 21,
// a width of 11. Null removes the clip.
void Painter::SetClip(const platform::Rect* clip) {
    SDL_Rect next{0, 0, 0, 0};
    if (clip) {
        const int x0 = static_cast<int>(std::floor(clip->XMin()));
        const int x1 = static_cast<int>(std::ceil(clip->XMax()));
        const int top = static_cast<int>(std::floor(static_cast<float>(height_) - clip->YMax()));
        const int bottom = static_cast<int>(std::ceil(static_cast<float>(height_) - clip->YMin()));
        next = SDL_Rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    }
    const bool same = clip ? (clipped_ && next.x == clip_.x && next.y == clip_.y && next.w == clip_.w && next.h == clip_.h)
                           : !clipped_;
    // An unchanged clip returns before the flush, so setting it again does not split a batch.
    if (same) return;
    Flush();
    clipped_ = clip != nullptr;
    clip_ = next;
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
}

void Painter::Flush() {
    if (vertices_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, blend_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    ++batches_;
    vertices_.clear();
}

}  // namespace quillon::frontend
