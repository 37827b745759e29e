#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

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
    ASSERT_TRUE(raster.Present());
    EXPECT_EQ(Count(0), SIZE * SIZE);
}

}  // namespace
