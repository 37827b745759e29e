#include "frontend/Painter.h"

#include <algorithm>
#include <cmath>

namespace quillon::frontend {

using platform::Vector2;

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    vertices_.reserve(1 << 14);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::BeginFrame() {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    vertices_.clear();
    texture_ = nullptr;
    clipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    batches_ = 0;
}

SDL_Color Painter::ToSdl(platform::Color c) {
    auto channel = [](float v) {
        if (!(v > 0.0f)) return Uint8{0};
        if (v >= 1.0f) return Uint8{255};
        return static_cast<Uint8>(std::lround(v * 255.0f));
    };
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void Painter::Use(SDL_Texture* texture) {
    if (texture != texture_) {
        Flush();
        texture_ = texture;
    }
}

void Painter::Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color colour) {
    Use(nullptr);
    vertices_.push_back(Vertex(a, colour));
    vertices_.push_back(Vertex(b, colour));
    vertices_.push_back(Vertex(c, colour));
}

void Painter::Quad(const Vector2 (&p)[4], SDL_Color colour, SDL_Texture* texture, const Vector2 (*uv)[4]) {
    Use(uv ? texture : nullptr);
    static constexpr Vector2 NO_UV[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const Vector2(&t)[4] = (uv && texture) ? *uv : NO_UV;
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

void Painter::Gradient(const platform::Rect& r, SDL_Color top, SDL_Color bottom) {
    Use(nullptr);
    const SDL_Vertex lb = Vertex({r.XMin(), r.YMin()}, bottom), lt = Vertex({r.XMin(), r.YMax()}, top),
                     rt = Vertex({r.XMax(), r.YMax()}, top), rb = Vertex({r.XMax(), r.YMin()}, bottom);
    vertices_.insert(vertices_.end(), {lb, lt, rt, lb, rt, rb});
}

void Painter::Fan(Vector2 centre, const std::vector<Vector2>& rim, SDL_Color colour) {
    for (std::size_t i = 1; i < rim.size(); ++i) Triangle(centre, rim[i - 1], rim[i], colour);
}

void Painter::TexturedTriangle(const SDL_Vertex (&v)[3], SDL_Texture* texture) {
    Use(texture);
    for (const SDL_Vertex& x : v) {
        SDL_Vertex flipped = x;
        flipped.position.y = static_cast<float>(height_) - x.position.y;
        vertices_.push_back(flipped);
    }
}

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
    if (same) return;
    Flush();
    clipped_ = clip != nullptr;
    clip_ = next;
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
}

void Painter::Clear(platform::Color colour) {
    Flush();
    const SDL_Color c = ToSdl(colour);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    if (clipped_) SDL_RenderSetClipRect(renderer_, &clip_);
}

void Painter::Flush() {
    if (vertices_.empty()) return;
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    ++batches_;
    vertices_.clear();
}

}  // namespace quillon::frontend
