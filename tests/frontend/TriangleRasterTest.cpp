#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <limits>

#include "frontend/TriangleRaster.h"

using quillon::frontend::TriangleRaster;
using quillon::platform::Rect;
using quillon::platform::Vector2;

namespace {

constexpr int SIZE = 64;

// The raster drawn through a software renderer into a plain surface.
class TriangleRasterTest : public ::testing::Test {
protected:
    TriangleRasterTest() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~TriangleRasterTest() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // Window pixel (y down), without alpha.
    Uint32 At(int x, int y) const {
        Uint32 v = 0;
        std::memcpy(&v, static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4, 4);
        return v & 0x00FFFFFFu;
    }
    int Count(Uint32 rgb) const {
        int n = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) n += At(x, y) == rgb ? 1 : 0;
        }
        return n;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TriangleRasterTest, TrianglesSharingAnEdgeCoverEachPixelOnceInAnyWinding) {
    // A half-transparent square cut along either diagonal, its corners in either order: a pixel
    // drawn twice would show brighter, one left out black.
    struct Case {
        Vector2 A, B, C, D;  // around the square; triangles ABC and ACD
    };
    const Case cases[] = {
        {{8, 8}, {8, 40}, {40, 40}, {40, 8}},
        {{8, 8}, {40, 8}, {40, 40}, {8, 40}},
        {{8, 40}, {40, 40}, {40, 8}, {8, 8}},
        {{10.3f, 7.6f}, {10.3f, 41.2f}, {39.9f, 41.2f}, {39.9f, 7.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.A.x + c.A.y);
        TriangleRaster raster;
        raster.Begin(renderer_);
        raster.Fill(Rect(0, 0, SIZE, SIZE), SDL_Color{0, 0, 0, 255});
        const SDL_Color half{255, 255, 255, 128};
        raster.Triangle(c.A, c.B, c.C, half);
        raster.Triangle(c.A, c.C, c.D, half);
        ASSERT_TRUE(raster.Present());
        const Uint32 once = 0x808080u;
        const int side = static_cast<int>(c.C.x + 0.5f) - static_cast<int>(c.A.x + 0.5f);
        const int high = static_cast<int>(std::max(c.A.y, c.C.y) + 0.5f) - static_cast<int>(std::min(c.A.y, c.C.y) + 0.5f);
        EXPECT_EQ(Count(once), side * high);
        EXPECT_EQ(Count(once) + Count(0), SIZE * SIZE);
    }
}

TEST_F(TriangleRasterTest, TheClipCutsTrianglesAndFillsAndEngineYGoesUp) {
    TriangleRaster raster;
    raster.Begin(renderer_);
    raster.Fill(Rect(0, 0, SIZE, SIZE), SDL_Color{0, 0, 0, 255});
    const Rect clip(0, 0, 32, 16);  // the bottom left of the frame
    raster.SetClip(&clip);
    raster.Triangle({-100, -100}, {-100, 200}, {200, -100}, SDL_Color{255, 0, 0, 255});
    raster.SetClip(nullptr);
    raster.Fill(Rect(60, 60, 10, 10), SDL_Color{0, 0, 255, 255});  // the top right corner, cut by the frame
    ASSERT_TRUE(raster.Present());
    EXPECT_EQ(Count(0xFF0000u), 32 * 16);
    EXPECT_EQ(At(0, SIZE - 1), 0xFF0000u);
    EXPECT_EQ(At(0, SIZE - 17), 0u);
    EXPECT_EQ(Count(0x0000FFu), 4 * 4);
    EXPECT_EQ(At(SIZE - 1, 0), 0x0000FFu);
}

TEST_F(TriangleRasterTest, DegenerateAndFarOffTrianglesDrawNothing) {
    TriangleRaster raster;
    raster.Begin(renderer_);
    raster.Fill(Rect(0, 0, SIZE, SIZE), SDL_Color{0, 0, 0, 255});
    const SDL_Color red{255, 0, 0, 255};
    raster.Triangle({10, 10}, {20, 20}, {30, 30}, red);  // a line
    raster.Triangle({10, 10}, {10, 10}, {10, 10}, red);  // a point
    raster.Triangle({1e9f, 1e9f}, {2e9f, 1e9f}, {1e9f, 2e9f}, red);
    raster.Triangle({-1e30f, 5}, {1e30f, 5}, {0, 5.2f}, red);  // thinner than a row's centre
    raster.Triangle({10, 10}, {10, 40}, {40, 10}, SDL_Color{255, 0, 0, 0});  // transparent
    const float nan = std::numeric_limits<float>::quiet_NaN();
    raster.Triangle({nan, 5}, {10, 40}, {40, 10}, red);  // a corner that is not a number
    const Vector2 quad[4] = {{10, 10}, {10, nan}, {40, 40}, {40, 10}};
    raster.Quad(quad, red);
    ASSERT_TRUE(raster.Present());
    EXPECT_EQ(Count(0), SIZE * SIZE);
}

TEST_F(TriangleRasterTest, TrianglesReachingFarOutsideStillCoverWhatLiesInside) {
    // A corner five million pixels to the left: the two edges from it cross the frame nearly flat,
    // just inside its bottom and top, so the triangle covers everything left of x = 40.
    TriangleRaster raster;
    raster.Begin(renderer_);
    raster.Fill(Rect(0, 0, SIZE, SIZE), SDL_Color{0, 0, 0, 255});
    raster.Triangle({-5.0e6f, 32}, {40, 0}, {40, SIZE}, SDL_Color{255, 0, 0, 255});
    // And one corner far out of every side, the frame inside it.
    raster.Triangle({-1.0e8f, -1.0e8f}, {1.0e8f, -1.0e8f}, {0, 1.0e8f}, SDL_Color{0, 0, 255, 128});
    ASSERT_TRUE(raster.Present());
    EXPECT_EQ(Count(0x7F0080u) + Count(0x800080u), 40 * SIZE);
    EXPECT_EQ(Count(0x000080u), (SIZE - 40) * SIZE);
}

}  // namespace

namespace {

using quillon::frontend::PixelImage;

// A raster drawn into its own buffer (no renderer), read back as it is.
class OffscreenRasterTest : public ::testing::Test {
protected:
    static constexpr int W = 16;
    static constexpr int H = 8;
    OffscreenRasterTest() {
        raster_.Begin(nullptr, W, H);
        raster_.Fill(Rect(0, 0, W, H), SDL_Color{0, 0, 0, 255});
    }
    // Window pixel (y down), without alpha.
    Uint32 At(int x, int y) const {
        const PixelImage image = raster_.Image();
        return image.Pixels[y * image.Pitch + x] & 0x00FFFFFFu;
    }
    int Count(Uint32 rgb) const {
        int n = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) n += At(x, y) == rgb ? 1 : 0;
        }
        return n;
    }

    TriangleRaster raster_;
};

TEST_F(OffscreenRasterTest, BlendedFillsMixByAlphaAtEveryWidthAndKeepToPixelCentres) {
    struct Case {
        Uint8 Alpha;
        Uint32 Expected;  // white over black
    };
    const Case cases[] = {{0, 0x000000u}, {1, 0x010101u}, {128, 0x808080u}, {254, 0xFEFEFEu}, {255, 0xFFFFFFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Alpha));
        // Rows of every width from 1 to 15 (the blend runs four pixels at a time, then one by one).
        for (int width = 1; width < W; ++width) {
            raster_.Fill(Rect(0, 0, W, H), SDL_Color{0, 0, 0, 255});
            raster_.Fill(Rect(0, H - 1, static_cast<float>(width), 1), SDL_Color{255, 255, 255, c.Alpha});
            for (int x = 0; x < W; ++x) ASSERT_EQ(At(x, 0), x < width ? c.Expected : 0u) << width << " " << x;
            ASSERT_EQ(Count(0), c.Expected == 0 ? W * H : W * H - width);
        }
    }
    // A rectangle from 2.6 to 5.6 covers the pixels whose centres lie inside: 3, 4 and 5.
    raster_.Fill(Rect(0, 0, W, H), SDL_Color{0, 0, 0, 255});
    raster_.Fill(Rect(2.6f, 0, 3.0f, 1), SDL_Color{255, 0, 0, 128});
    EXPECT_EQ(At(2, H - 1), 0u);
    EXPECT_EQ(At(3, H - 1), 0x800000u);
    EXPECT_EQ(At(5, H - 1), 0x800000u);
    EXPECT_EQ(At(6, H - 1), 0u);
    // Blending twice compounds; a fill beyond the frame is cut at its edges.
    raster_.Fill(Rect(-100, -100, 300, 300), SDL_Color{255, 0, 0, 128});
    EXPECT_EQ(At(3, H - 1), 0xC00000u);
    EXPECT_EQ(At(0, 0), 0x800000u);
    EXPECT_EQ(Count(0x800000u) + Count(0xC00000u), W * H);
}

TEST_F(OffscreenRasterTest, PicturesCopyOneToOneStretchMirrorTintAndClip) {
    // A 2 x 2 picture: red, green on top; blue, and a transparent white below.
    const std::uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu};
    const PixelImage picture{pixels, 2, 2, 2};
    raster_.Picture(Rect(1, H - 3, 2, 2), picture, 0, 0, 1, 1, SDL_Color{255, 255, 255, 255});
    EXPECT_EQ(At(1, 1), 0xFF0000u);
    EXPECT_EQ(At(2, 1), 0x00FF00u);
    EXPECT_EQ(At(1, 2), 0x0000FFu);
    EXPECT_EQ(At(2, 2), 0u);  // the transparent pixel leaves what was there
    EXPECT_EQ(Count(0), W * H - 3);

    // Mirrored (u from 1 to 0) and tinted half green at half alpha.
    raster_.Fill(Rect(0, 0, W, H), SDL_Color{0, 0, 0, 255});
    raster_.Picture(Rect(0, H - 2, 2, 2), picture, 1, 0, 0, 1, SDL_Color{255, 128, 255, 128});
    EXPECT_EQ(At(0, 0), 0x004000u);  // green, halved by the tint, at half alpha
    EXPECT_EQ(At(1, 0), 0x800000u);

    // Stretched to 8 x 4 (smoothly): red at the top left, mostly blue at the bottom left; the clip
    // cuts the right half away.
    raster_.Fill(Rect(0, 0, W, H), SDL_Color{0, 0, 0, 255});
    const Rect clip(0, 0, 4, H);
    raster_.SetClip(&clip);
    raster_.Picture(Rect(0, H - 4, 8, 4), picture, 0, 0, 1, 1, SDL_Color{255, 255, 255, 255});
    raster_.SetClip(nullptr);
    EXPECT_EQ(At(0, 0), 0xFF0000u);
    EXPECT_GT(At(0, 3) & 0xFFu, (At(0, 3) >> 16) & 0xFFu);
    EXPECT_EQ(At(5, 0), 0u);
    EXPECT_EQ(Count(0), W * H - 16);

    // Nothing at all for an empty picture, a zero-sized rectangle or a transparent tint.
    raster_.Fill(Rect(0, 0, W, H), SDL_Color{0, 0, 0, 255});
    raster_.Picture(Rect(0, 0, W, H), PixelImage{}, 0, 0, 1, 1, SDL_Color{255, 255, 255, 255});
    raster_.Picture(Rect(0, 0, 0, H), picture, 0, 0, 1, 1, SDL_Color{255, 255, 255, 255});
    raster_.Picture(Rect(0, 0, W, H), picture, 0, 0, 1, 1, SDL_Color{255, 255, 255, 0});
    EXPECT_EQ(Count(0), W * H);

    // Picture coordinates out of all reason (broken content) show the picture's edge pixels.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    raster_.Picture(Rect(0, 0, 4, 4), picture, nan, 1e30f, -1e30f, nan, SDL_Color{255, 255, 255, 255});
    raster_.Picture(Rect(4, 0, 4, 4), picture, 1e9f, 1e9f, 1e9f + 4, 1e9f + 4, SDL_Color{255, 255, 255, 255});
    raster_.TexturedTriangle({Vector2(8, 0), Vector2(8, 4), Vector2(12, 4)}, {Vector2(nan, 0), Vector2(1e30f, 1), Vector2(0, nan)},
                             picture, SDL_Color{255, 255, 255, 255});
    for (int x = 0; x < 12; ++x) {
        const Uint32 c = At(x, H - 1);
        EXPECT_TRUE(c == 0xFF0000u || c == 0x00FF00u || c == 0x0000FFu || c == 0u) << x << " " << c;
    }
}

TEST_F(OffscreenRasterTest, TexturedTrianglesSharingAnEdgeCoverEachPixelOnceAndSampleThePicture) {
    // One colour, half transparent: a pixel drawn twice would show brighter.
    const std::uint32_t grey = 0x80FFFFFFu;
    const PixelImage picture{&grey, 1, 1, 1};
    const Vector2 p0(1, 1), p1(1, 7), p2(13, 7), p3(13, 1);
    const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    raster_.TexturedTriangle({p0, p1, p2}, {uv[0], uv[1], uv[2]}, picture, SDL_Color{255, 255, 255, 255});
    raster_.TexturedTriangle({p0, p2, p3}, {uv[0], uv[2], uv[3]}, picture, SDL_Color{255, 255, 255, 255});
    EXPECT_EQ(Count(0x808080u), 12 * 6);
    EXPECT_EQ(Count(0x808080u) + Count(0), W * H);

    // Two pixels side by side stretched over the frame: the left end is red, the right blue.
    const std::uint32_t two[2] = {0xFFFF0000u, 0xFF0000FFu};
    const PixelImage strip{two, 2, 1, 2};
    raster_.TexturedTriangle({Vector2(0, 0), Vector2(0, H), Vector2(W, H)}, {Vector2(0, 1), Vector2(0, 0), Vector2(1, 0)},
                             strip, SDL_Color{255, 255, 255, 255});
    EXPECT_EQ(At(0, 0), 0xFF0000u);
    EXPECT_EQ(At(W - 2, 0), 0x0000FFu);
}

TEST_F(OffscreenRasterTest, GlyphCoverageBlendsItsColourAndIsCutAtTheFrameEdges) {
    // Three columns of coverage: none, half, full.
    const std::uint8_t glyph[2 * 3] = {0, 128, 255, 0, 128, 255};
    raster_.Mask(glyph, 3, 3, 2, Vector2(2, H), SDL_Color{255, 255, 255, 255});
    EXPECT_EQ(At(2, 0), 0u);
    EXPECT_EQ(At(3, 0), 0x808080u);
    EXPECT_EQ(At(4, 1), 0xFFFFFFu);
    EXPECT_EQ(Count(0), W * H - 4);
    // A colour at half alpha halves the coverage.
    raster_.Mask(glyph, 3, 3, 2, Vector2(8, H), SDL_Color{0, 255, 0, 128});
    EXPECT_EQ(At(10, 0), 0x008000u);
    EXPECT_EQ(At(9, 0), 0x004000u);
    // Hanging over every edge of the frame: only what lies inside is drawn.
    raster_.Fill(Rect(0, 0, W, H), SDL_Color{0, 0, 0, 255});
    for (const Vector2 at : {Vector2(-2, H), Vector2(W - 2, H), Vector2(4, H + 1), Vector2(4, 1), Vector2(-1000, -1000)}) {
        raster_.Mask(glyph, 3, 3, 2, at, SDL_Color{255, 0, 0, 255});
    }
    EXPECT_EQ(At(0, 0), 0xFF0000u);        // the left glyph's full column
    EXPECT_EQ(At(W - 1, 1), 0x800000u);    // the right glyph's half column
    EXPECT_EQ(At(6, 0), 0xFF0000u);        // the upper glyph's lower row
    EXPECT_EQ(At(6, H - 1), 0xFF0000u);    // the lower glyph's upper row
    EXPECT_EQ(Count(0), W * H - 2 - 2 - 2 - 2);
}

TEST_F(OffscreenRasterTest, ADrawnFrameIsReadableAndHasNoTextureWithoutARenderer) {
    raster_.Fill(Rect(0, 0, 1, 1), SDL_Color{1, 2, 3, 255});
    EXPECT_EQ(raster_.Image().Width, W);
    EXPECT_EQ(raster_.Image().Height, H);
    EXPECT_EQ(At(0, H - 1), 0x010203u);
    EXPECT_EQ(raster_.Finish(), nullptr);
    EXPECT_EQ(At(0, H - 1), 0x010203u);  // the picture stays for the UI to show
}

}  // namespace

namespace {

TEST(ConvexQuadTest, AQuadCoversExactlyWhatItsTwoTrianglesCover) {
    struct Case {
        Vector2 P[4];  // in order round the quad
    };
    const Case cases[] = {
        {{{3.3f, 4.6f}, {3.3f, 50.2f}, {41.7f, 50.2f}, {41.7f, 4.6f}}},  // upright, flat top and bottom
        {{{32, 2}, {60, 30}, {32, 58}, {4, 30}}},                        // a diamond
        {{{10, 5}, {50, 5}, {40, 40}, {20, 40}}},                        // a trapezoid, the other way round
        {{{5.5f, 10.25f}, {20.75f, 60.5f}, {58.1f, 44.9f}, {47.3f, 3.3f}}},  // no two sides alike
        {{{-30, -30}, {90, -20}, {100, 100}, {-20, 90}}},                // beyond the frame on every side
    };
    constexpr int SIDE = 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.P[0].x);
        TriangleRaster quad, halves;
        for (TriangleRaster* r : {&quad, &halves}) {
            r->Begin(nullptr, SIDE, SIDE);
            r->Fill(Rect(0, 0, SIDE, SIDE), SDL_Color{0, 0, 0, 255});
        }
        // Half transparent, so that a pixel drawn twice shows.
        const SDL_Color half{255, 255, 255, 128};
        quad.Quad(c.P, half);
        halves.Triangle(c.P[0], c.P[1], c.P[2], half);
        halves.Triangle(c.P[0], c.P[2], c.P[3], half);
        int covered = 0, differing = 0;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                const std::uint32_t a = quad.Image().Pixels[y * SIDE + x], b = halves.Image().Pixels[y * SIDE + x];
                differing += a != b ? 1 : 0;
                covered += (a & 0xFFu) == 0x80u ? 1 : 0;
                EXPECT_TRUE((a & 0xFFu) == 0 || (a & 0xFFu) == 0x80u);
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(covered, 0);
    }
}

}  // namespace
