#include "frontend/TriangleRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillon::frontend {

using platform::Vector2;

namespace {

// Four pixels at a time, as bytes and as 16-bit lanes (plain SSE2 on x86-64).
typedef std::uint32_t U32x4 __attribute__((vector_size(16)));
typedef std::uint8_t U8x16 __attribute__((vector_size(16)));
typedef std::uint16_t U16x16 __attribute__((vector_size(32)));

constexpr std::uint32_t OPAQUE = 0xFF000000u;

std::uint32_t Argb(SDL_Color c) {
    return OPAQUE | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// a * b / 255, rounded (exact for bytes).
unsigned Mul255(unsigned a, unsigned b) {
    const unsigned t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

// `rgb` (the low 24 bits) with `alpha` over an opaque pixel: src * a + dst * (255 - a), over 255.
std::uint32_t Over(std::uint32_t dst, std::uint32_t rgb, unsigned alpha) {
    if (alpha == 0) return dst;
    if (alpha >= 255) return OPAQUE | rgb;
    const std::uint32_t keep = 255u - alpha;
    std::uint32_t rb = (rgb & 0x00FF00FFu) * alpha + (dst & 0x00FF00FFu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = (rgb & 0x0000FF00u) * alpha + (dst & 0x0000FF00u) * keep + 0x00008000u;
    g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    return OPAQUE | rb | g;
}

// A picture pixel tinted: each channel times the tint's, over 255; `alpha` gets the result's alpha.
std::uint32_t Tinted(std::uint32_t texel, SDL_Color tint, unsigned& alpha) {
    alpha = Mul255(texel >> 24, tint.a);
    return Mul255((texel >> 16) & 0xFFu, tint.r) << 16 | Mul255((texel >> 8) & 0xFFu, tint.g) << 8 |
           Mul255(texel & 0xFFu, tint.b);
}

bool White(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// The least whole number at or above `e`, within a million (without a call to ceil: this runs
// twice a row of every triangle).
int CeilOf(float e) {
    e = e > -1.0e6f ? e : -1.0e6f;  // not a number comes out at the far left
    e = e < 1.0e6f ? e : 1.0e6f;
    const int i = static_cast<int>(e);
    return i < e ? i + 1 : i;
}

// The first pixel whose centre lies at or past `edge`.
int FirstCentre(float edge) { return CeilOf(edge - 0.5f); }

// How far (in pixels) corners may lie for their edges to be stepped in fixed point.
constexpr float NEAR_REACH = 1.0e6f;

// A triangle's edge from its top corner, at the centre of row `y` and below, one row a step: the
// first pixel whose centre lies at or right of it. In 16.16 fixed point (edges of corners within
// NEAR_REACH): an edge steeper than FLAT pixels a row is less than a row high (it meets one row
// centre at most), so holding its step does not move it.
class FixedEdge {
public:
    FixedEdge(Vector2 top, float slope, int y) {
        constexpr double FLAT = 16777216.0;
        const double x = static_cast<double>(top.x) +
                         static_cast<double>(slope) * (static_cast<double>(y) + 0.5 - static_cast<double>(top.y)) - 0.5;
        // Cut to the fixed-point grid toward zero: the same for every triangle with this edge.
        x_ = static_cast<std::int64_t>(std::clamp(x, -2.0 * NEAR_REACH, 2.0 * NEAR_REACH) * ONE);
        step_ = static_cast<std::int64_t>(std::clamp(static_cast<double>(slope), -FLAT, FLAT) * ONE);
    }
    int FirstPixel() const { return static_cast<int>((x_ + (ONE_FIXED - 1)) >> 16); }
    void Step() { x_ += step_; }

private:
    static constexpr double ONE = 65536.0;
    static constexpr std::int64_t ONE_FIXED = 65536;
    std::int64_t x_;
    std::int64_t step_;
};

// The same in floats held within a million pixels, for edges of far-off corners.
class FloatEdge {
public:
    FloatEdge(Vector2 top, float slope, int y)
        : x_(top.x + slope * (static_cast<float>(y) + 0.5f - top.y) - 0.5f), step_(slope) {}
    int FirstPixel() const { return CeilOf(x_); }
    void Step() { x_ += step_; }

private:
    float x_;
    float step_;
};

void FillRow(std::uint32_t* p, int count, std::uint32_t argb) {
    if (count < 4) {
        for (int x = 0; x < count; ++x) p[x] = argb;
        return;
    }
    // Four pixels a store; the last four overlap what is already written.
    const U32x4 v = {argb, argb, argb, argb};
    for (int x = 0; x + 4 < count; x += 4) std::memcpy(p + x, &v, sizeof v);
    std::memcpy(p + count - 4, &v, sizeof v);
}

void BlendRow(std::uint32_t* p, int count, std::uint32_t argb, unsigned alpha) {
    // Lanes of 16 bits hold src * a + dst * (255 - a) + 128 (at most 65153); the alpha lane comes
    // out 255 for an opaque frame.
    const std::uint16_t a = static_cast<std::uint16_t>(alpha);
    const std::uint16_t keep = static_cast<std::uint16_t>(255u - alpha);
    const std::uint32_t src = argb | OPAQUE;
    const U32x4 src4 = {src, src, src, src};
    U8x16 srcBytes;
    std::memcpy(&srcBytes, &src4, sizeof srcBytes);
    const U16x16 srcPart = __builtin_convertvector(srcBytes, U16x16) * a + 128;
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        U8x16 d;
        std::memcpy(&d, p + x, sizeof d);
        U16x16 t = __builtin_convertvector(d, U16x16) * keep + srcPart;
        t = (t + (t >> 8)) >> 8;
        const U8x16 out = __builtin_convertvector(t, U8x16);
        std::memcpy(p + x, &out, sizeof out);
    }
    for (; x < count; ++x) p[x] = Over(p[x], argb & 0x00FFFFFFu, alpha);
}

// The picture's pixel at (x, y), clamped to its edges.
std::uint32_t Texel(const PixelImage& image, int x, int y) {
    x = std::clamp(x, 0, image.Width - 1);
    y = std::clamp(y, 0, image.Height - 1);
    return image.Pixels[static_cast<std::ptrdiff_t>(y) * image.Pitch + x];
}

// Between a and b by w (0 to 256), all four channels.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t k = 256u - w;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * k + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * k + ((b >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    return rb | ag << 8;
}

// The picture sampled smoothly at texel coordinates (tx, ty) (texel centres at .5).
std::uint32_t Smooth(const PixelImage& image, float tx, float ty) {
    // Held just outside the picture (not a number at its left or top edge).
    auto hold = [](float v, float end) { return v > -1.0f ? (v < end ? v : end) : -1.0f; };
    const float fx = hold(tx - 0.5f, static_cast<float>(image.Width));
    const float fy = hold(ty - 0.5f, static_cast<float>(image.Height));
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const auto wx = static_cast<std::uint32_t>((fx - x0f) * 256.0f);
    const auto wy = static_cast<std::uint32_t>((fy - y0f) * 256.0f);
    const std::uint32_t top = Mix(Texel(image, x0, y0), Texel(image, x0 + 1, y0), wx);
    const std::uint32_t bottom = Mix(Texel(image, x0, y0 + 1), Texel(image, x0 + 1, y0 + 1), wx);
    return Mix(top, bottom, wy);
}

void Put(std::uint32_t& dst, std::uint32_t texel, SDL_Color tint, bool plain) {
    if (plain) {
        dst = Over(dst, texel & 0x00FFFFFFu, texel >> 24);
        return;
    }
    unsigned alpha = 0;
    const std::uint32_t rgb = Tinted(texel, tint, alpha);
    dst = Over(dst, rgb, alpha);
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
    if (locked_) Finish();
    if (texture_ && (renderer != renderer_ || width != width_ || height != height_)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    renderer_ = renderer;
    width_ = width;
    height_ = height;
    if (!texture_ && renderer) {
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

void TriangleRaster::Span(int y, int x0, int x1, std::uint32_t argb, unsigned alpha) {
    x0 = x0 < clipX0_ ? clipX0_ : x0;
    x1 = x1 > clipX1_ ? clipX1_ : x1;
    if (x0 >= x1) return;
    std::uint32_t* row = Row(y);
    if (alpha >= 255) {
        FillRow(row + x0, x1 - x0, argb);
    } else {
        BlendRow(row + x0, x1 - x0, argb, alpha);
    }
}

void TriangleRaster::Fill(const platform::Rect& r, SDL_Color colour) {
    if (colour.a == 0 || !pixels_) return;
    const float h = static_cast<float>(height_);
    const int x0 = FirstCentre(r.XMin()), x1 = FirstCentre(r.XMax());
    const int y0 = std::max(clipY0_, FirstCentre(h - r.YMax())), y1 = std::min(clipY1_, FirstCentre(h - r.YMin()));
    const std::uint32_t argb = Argb(colour);
    for (int y = y0; y < y1; ++y) Span(y, x0, x1, argb, colour.a);
}

void TriangleRaster::Gradient(const platform::Rect& r, SDL_Color top, SDL_Color bottom) {
    if (!pixels_) return;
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

template <class Edge, class SpanFn>
void TriangleRaster::WalkRows(const Vector2* q, int n, int top, bool forwardOnRight, SpanFn& span) const {
    // Two chains of edges run down from the top corner, one forward round the corners and one
    // back. Every edge starts at its own top row (or the clip's) and steps a row at a time from
    // there, so two shapes sharing an edge step it alike and each pixel along it goes to one of them.
    struct Chain {
        int At;    // the corner the current edge starts from
        int Step;  // +1 forward, n - 1 back
        int End;   // the first row past the current edge
    };
    int y = std::max(clipY0_, FirstCentre(q[top].y));
    Chain chains[2] = {{top, 1, y}, {top, n - 1, y}};
    Edge edges[2] = {Edge(q[top], 0.0f, y), Edge(q[top], 0.0f, y)};
    // Moves a chain on to the edge holding row y; false when it has reached the bottom.
    auto advance = [&](int i) {
        Chain& c = chains[i];
        for (int guard = 0; guard < n && c.End <= y; ++guard) {
            const Vector2 from = q[c.At];
            const int next = c.At + c.Step < n ? c.At + c.Step : c.At + c.Step - n;
            const Vector2 to = q[next];
            if (!(to.y >= from.y)) return false;  // past the bottom corner
            c.At = next;
            c.End = FirstCentre(to.y);  // a flat edge (at the top or the bottom) holds no row
            if (c.End > y) edges[i] = Edge(from, (to.x - from.x) / (to.y - from.y), y);
        }
        return c.End > y;
    };
    const int right = forwardOnRight ? 0 : 1;
    while (y < clipY1_ && advance(0) && advance(1)) {
        Edge& l = edges[1 - right];
        Edge& r = edges[right];
        const int end = std::min({chains[0].End, chains[1].End, clipY1_});
        for (; y < end; ++y, l.Step(), r.Step()) {
            int x0 = l.FirstPixel();
            int x1 = r.FirstPixel();
            x0 = x0 < clipX0_ ? clipX0_ : x0;
            x1 = x1 > clipX1_ ? clipX1_ : x1;
            if (x0 < x1) span(y, x0, x1);
        }
    }
}

template <class SpanFn>
void TriangleRaster::Walk(const Vector2* q, int n, SpanFn&& span) const {
    // The top corner, and which way round the corners run (on a y-down screen, a positive area
    // runs clockwise: forward from the top goes down the right side).
    int top = 0;
    float area = 0.0f;
    bool near = true;
    for (int i = 0; i < n; ++i) {
        const Vector2 a = q[i], b = q[i + 1 < n ? i + 1 : 0];
        if (a.y < q[top].y) top = i;
        area += a.x * b.y - b.x * a.y;
        // Corners within a million pixels (nearly all) step their edges in fixed point; others (a
        // shape cut at the near plane can reach far out) in floats held within reach.
        near = near && std::abs(a.x) <= NEAR_REACH && std::abs(a.y) <= NEAR_REACH;
    }
    if (!(std::abs(area) > 0.0f)) return;  // flat, or not a number
    if (near) {
        WalkRows<FixedEdge>(q, n, top, area > 0.0f, span);
    } else {
        WalkRows<FloatEdge>(q, n, top, area > 0.0f, span);
    }
}

void TriangleRaster::Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color colour) {
    const Vector2 p[3] = {a, b, c};
    Polygon(p, 3, colour);
}

void TriangleRaster::Quad(const Vector2 (&p)[4], SDL_Color colour) { Polygon(p, 4, colour); }

void TriangleRaster::Polygon(const Vector2* p, int n, SDL_Color colour) {
    if (colour.a == 0 || !pixels_) return;
    Vector2 q[4];
    for (int i = 0; i < n; ++i) q[i] = ToWindow(p[i]);
    const std::uint32_t argb = Argb(colour);
    const unsigned alpha = colour.a;
    Walk(q, n, [&](int y, int x0, int x1) {
        std::uint32_t* row = Row(y);
        if (alpha < 255) {
            BlendRow(row + x0, x1 - x0, argb, alpha);
        } else {
            FillRow(row + x0, x1 - x0, argb);
        }
    });
}

void TriangleRaster::TexturedTriangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], const PixelImage& image,
                                      SDL_Color tint) {
    if (tint.a == 0 || image.Empty() || !pixels_) return;
    const Vector2 q[3] = {ToWindow(p[0]), ToWindow(p[1]), ToWindow(p[2])};
    const float det = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
    if (std::abs(det) < 1e-12f) return;
    // Texel coordinates are planes over the window: t(x, y) = t0 + dx * (x - q0.x) + dy * (y - q0.y).
    const float w = static_cast<float>(image.Width), h = static_cast<float>(image.Height);
    const Vector2 t0(uv[0].x * w, uv[0].y * h);
    const Vector2 d1 = Vector2(uv[1].x * w, uv[1].y * h) - t0;
    const Vector2 d2 = Vector2(uv[2].x * w, uv[2].y * h) - t0;
    const float ey1 = q[1].y - q[0].y, ey2 = q[2].y - q[0].y, ex1 = q[1].x - q[0].x, ex2 = q[2].x - q[0].x;
    const Vector2 perX = (d1 * ey2 - d2 * ey1) / det;
    const Vector2 perY = (d2 * ex1 - d1 * ex2) / det;
    const bool plain = White(tint) && tint.a == 255;
    Walk(q, 3, [&](int y, int x0, int x1) {
        std::uint32_t* row = Row(y);
        Vector2 t = t0 + perX * (static_cast<float>(x0) + 0.5f - q[0].x) + perY * (static_cast<float>(y) + 0.5f - q[0].y);
        for (int x = x0; x < x1; ++x, t += perX) Put(row[x], Smooth(image, t.x, t.y), tint, plain);
    });
}

void TriangleRaster::Picture(const platform::Rect& r, const PixelImage& image, float u0, float v0, float u1, float v1,
                             SDL_Color tint) {
    if (tint.a == 0 || image.Empty() || !pixels_ || !(r.Width > 0.0f) || !(r.Height > 0.0f)) return;
    const float h = static_cast<float>(height_);
    const float left = r.XMin(), top = h - r.YMax();
    const int x0 = std::max(clipX0_, FirstCentre(left)), x1 = std::min(clipX1_, FirstCentre(r.XMax()));
    const int y0 = std::max(clipY0_, FirstCentre(top)), y1 = std::min(clipY1_, FirstCentre(h - r.YMin()));
    if (x0 >= x1 || y0 >= y1) return;
    // Texels per pixel along each side.
    const float sx = (u1 - u0) * static_cast<float>(image.Width) / r.Width;
    const float sy = (v1 - v0) * static_cast<float>(image.Height) / r.Height;
    const float tx0 = u0 * static_cast<float>(image.Width) + (static_cast<float>(x0) + 0.5f - left) * sx;
    const float ty0 = v0 * static_cast<float>(image.Height) + (static_cast<float>(y0) + 0.5f - top) * sy;
    const bool plain = White(tint) && tint.a == 255;
    // At its own size (within a hundredth), the picture's pixels are taken as they are.
    const bool oneToOne = std::abs(sx - 1.0f) < 0.01f && std::abs(sy - 1.0f) < 0.01f && std::abs(tx0) < 1.0e6f &&
                          std::abs(ty0) < 1.0e6f;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = Row(y);
        const float ty = ty0 + static_cast<float>(y - y0) * sy;
        if (oneToOne) {
            const int sy0 = std::clamp(static_cast<int>(std::floor(ty)), 0, image.Height - 1);
            const std::uint32_t* src = image.Pixels + static_cast<std::ptrdiff_t>(sy0) * image.Pitch;
            const int first = static_cast<int>(std::floor(tx0));
            for (int x = x0; x < x1; ++x) {
                const int sx0 = std::clamp(first + (x - x0), 0, image.Width - 1);
                Put(row[x], src[sx0], tint, plain);
            }
            continue;
        }
        float tx = tx0;
        for (int x = x0; x < x1; ++x, tx += sx) Put(row[x], Smooth(image, tx, ty), tint, plain);
    }
}

void TriangleRaster::Mask(const std::uint8_t* coverage, int pitch, int width, int height, Vector2 topLeft,
                          SDL_Color colour) {
    if (colour.a == 0 || !coverage || !pixels_) return;
    const int left = FirstCentre(topLeft.x), top = FirstCentre(static_cast<float>(height_) - topLeft.y);
    const int x0 = std::max(clipX0_, left), x1 = std::min(clipX1_, left + width);
    const int y0 = std::max(clipY0_, top), y1 = std::min(clipY1_, top + height);
    const std::uint32_t rgb = Argb(colour) & 0x00FFFFFFu;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = Row(y);
        const std::uint8_t* cov = coverage + static_cast<std::ptrdiff_t>(y - top) * pitch;
        for (int x = x0; x < x1; ++x) {
            const unsigned c = cov[x - left];
            if (c == 0) continue;
            row[x] = Over(row[x], rgb, colour.a == 255 ? c : Mul255(c, colour.a));
        }
    }
}

PixelImage TriangleRaster::Image() const {
    if (!pixels_) return {};
    return PixelImage{pixels_, width_, height_, pitch_};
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
