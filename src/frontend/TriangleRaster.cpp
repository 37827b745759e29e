#include "frontend/TriangleRaster.h"

#include <algorithm>
#include <cmath>

namespace quillon::frontend {

using platform::Vector2;

namespace {

std::uint32_t Argb(SDL_Color c) {
    return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// The first pixel whose centre lies at or past `edge` (without a call to ceil: this runs twice a
// row of every triangle).
int FirstCentre(float edge) {
    const float e = std::clamp(edge - 0.5f, -1.0e6f, 1.0e6f);
    const int i = static_cast<int>(e);
    return i < e ? i + 1 : i;
}

}  // namespace

TriangleRaster::~TriangleRaster() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void TriangleRaster::Begin(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    Begin(renderer, width, height);
}

void TriangleRaster::Begin(SDL_Renderer* renderer, int width, int height) {
    width = std::clamp(width, 1, MAX_SIDE);
    height = std::clamp(height, 1, MAX_SIDE);
    if (texture_ && (renderer != renderer_ || width != width_ || height != height_)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    renderer_ = renderer;
    width_ = width;
    height_ = height;
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    locked_ = texture_ && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0;
    if (locked_) {
        pixels_ = static_cast<std::uint32_t*>(pixels);
        pitch_ = pitch / 4;
    } else {
        fallback_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        pixels_ = fallback_.data();
        pitch_ = width;
    }
    SetClip(nullptr);
}

void TriangleRaster::SetClip(const platform::Rect* clip) {
    clipX0_ = 0;
    clipY0_ = 0;
    clipX1_ = width_;
    clipY1_ = height_;
    if (!clip) return;
    const float h = static_cast<float>(height_);
    clipX0_ = std::max(clipX0_, FirstCentre(clip->XMin()));
    clipX1_ = std::min(clipX1_, FirstCentre(clip->XMax()));
    clipY0_ = std::max(clipY0_, FirstCentre(h - clip->YMax()));
    clipY1_ = std::min(clipY1_, FirstCentre(h - clip->YMin()));
}

void TriangleRaster::Blend(std::uint32_t* pixels, int count, std::uint32_t argb, unsigned alpha) {
    // Red and blue blended together, then green: src * a + dst * (255 - a), divided by 255.
    const std::uint32_t a = alpha, keep = 255 - alpha;
    const std::uint32_t srcRb = (argb & 0x00FF00FFu) * a, srcG = (argb & 0x0000FF00u) * a;
    for (int x = 0; x < count; ++x) {
        const std::uint32_t d = pixels[x];
        std::uint32_t rb = srcRb + (d & 0x00FF00FFu) * keep + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        std::uint32_t g = srcG + (d & 0x0000FF00u) * keep + 0x00008000u;
        g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
        pixels[x] = 0xFF000000u | rb | g;
    }
}

void TriangleRaster::Fill(const platform::Rect& r, SDL_Color colour) {
    const float h = static_cast<float>(height_);
    const int x0 = FirstCentre(r.XMin()), x1 = FirstCentre(r.XMax());
    const int y0 = std::max(clipY0_, FirstCentre(h - r.YMax())), y1 = std::min(clipY1_, FirstCentre(h - r.YMin()));
    const std::uint32_t argb = Argb(colour);
    for (int y = y0; y < y1; ++y) Span(y, x0, x1, argb, 255);
}

void TriangleRaster::Gradient(const platform::Rect& r, SDL_Color top, SDL_Color bottom) {
    const float h = static_cast<float>(height_);
    const float yTop = h - r.YMax();
    const int x0 = FirstCentre(r.XMin()), x1 = FirstCentre(r.XMax());
    const int y0 = std::max(clipY0_, FirstCentre(yTop)), y1 = std::min(clipY1_, FirstCentre(h - r.YMin()));
    for (int y = y0; y < y1; ++y) {
        const float t = r.Height > 0.0f ? std::clamp((static_cast<float>(y) + 0.5f - yTop) / r.Height, 0.0f, 1.0f) : 0.0f;
        auto mix = [t](Uint8 a, Uint8 b) {
            return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
        };
        Span(y, x0, x1, Argb(SDL_Color{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255}), 255);
    }
}

void TriangleRaster::Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color colour) {
    if (colour.a == 0) return;
    const float h = static_cast<float>(height_);
    // Window pixels (y down), sorted from the top.
    Vector2 p[3] = {{a.x, h - a.y}, {b.x, h - b.y}, {c.x, h - c.y}};
    if (p[1].y < p[0].y) std::swap(p[0], p[1]);
    if (p[2].y < p[1].y) std::swap(p[1], p[2]);
    if (p[1].y < p[0].y) std::swap(p[0], p[1]);
    const float longDy = p[2].y - p[0].y;
    if (!(longDy > 0.0f)) return;
    const float longSlope = (p[2].x - p[0].x) / longDy;
    // The long edge runs from the top corner to the bottom one; the middle corner lies right of it
    // or left.
    const bool longOnLeft = p[0].x + longSlope * (p[1].y - p[0].y) < p[1].x;
    const std::uint32_t argb = Argb(colour);
    // The upper part (between the top and the middle corner), then the lower part.
    for (int part = 0; part < 2; ++part) {
        const Vector2 from = p[part], to = p[part + 1];
        const float dy = to.y - from.y;
        if (!(dy > 0.0f)) continue;
        const float slope = (to.x - from.x) / dy;
        const int y0 = std::max(clipY0_, FirstCentre(from.y));
        const int y1 = std::min(clipY1_, FirstCentre(to.y));
        float yc = static_cast<float>(y0) + 0.5f;
        for (int y = y0; y < y1; ++y, yc += 1.0f) {
            const float xLong = p[0].x + longSlope * (yc - p[0].y);
            const float xShort = from.x + slope * (yc - from.y);
            const float left = longOnLeft ? xLong : xShort;
            const float right = longOnLeft ? xShort : xLong;
            Span(y, FirstCentre(left), FirstCentre(right), argb, colour.a);
        }
    }
}

SDL_Texture* TriangleRaster::Finish() {
    if (!locked_) return nullptr;
    SDL_UnlockTexture(texture_);
    locked_ = false;
    pixels_ = nullptr;
    return texture_;
}

bool TriangleRaster::Present() {
    SDL_Texture* texture = Finish();
    if (!texture) return false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
    return true;
}

}  // namespace quillon::frontend
