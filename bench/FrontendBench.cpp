/*
 * Measures how long it takes to draw one frame of 3D shapes and UI elements in software, without a
 * window. A fixture builds the scene, the SDL surface and renderer, and the drawer, then steps the
 * engine once and draws once. The benchmark repeats only the draw, so the scene stays still and
 * simulation is not part of the time. Running it with shapes, UI, both or neither shows what each
 * part adds.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/FontMetrics.h"
#include "frontend/FrameDrawer.h"
#include "platform/app/Screen.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/math/SeededRandom.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/graphics/TextMetrics.h"
#include "platform/ui/layout/RectTransform.h"

using namespace quillon::platform;

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int SHAPES = 500;
constexpr int UI_ELEMENTS = 200;

// A phone-sized frame: 500 shapes of every kind spread in front of a perspective camera, and a
// canvas of 200 UI elements (plain and radially filled images, and short labels), drawn by the
// software renderer into a plain surface.
struct BenchFrame {
    LogCapture logs;
    Engine engine;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<quillon::frontend::FrameDrawer> drawer;

    BenchFrame(int shapeCount, int uiCount) {
        Screen::SetSize(WIDTH, HEIGHT);
        std::string why;
        // A font that cannot be opened is tolerated: the metrics already in place stay in use, and
        // the labels may then cost a different amount.
        if (auto metrics = quillon::frontend::FontMetrics::Open(why)) TextMetrics::Set(metrics);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0.0f, 0.0f, -30.0f});
        cam->AddComponent<Camera>()->ClearFlags = CameraClearFlags::SolidColor;
        // The fixed seed gives the same scene in every run, so times can be compared.
        SeededRandom seeded(7);
        auto range = [&seeded](float lo, float hi) { return lo + (hi - lo) * seeded.NextFloat(); };
        const RendererShape shapes[] = {RendererShape::Cube, RendererShape::Sphere, RendererShape::Capsule,
                                        RendererShape::Cylinder, RendererShape::Quad};
        for (int i = 0; i < shapeCount; ++i) {
            GameObject* go = GameObject::Create("Shape" + std::to_string(i));
            // With the camera at z = -30, the shape centres lie 25 to 50 units in front of it.
            go->GetTransform()->SetPosition({range(-8.0f, 8.0f), range(-15.0f, 15.0f), range(-5.0f, 20.0f)});
            go->GetTransform()->SetLocalScale(Vector3(range(0.5f, 1.5f)));
            auto* r = go->AddComponent<MeshRenderer>();
            // Cycling through the five kinds gives 100 of each for 500 shapes.
            r->Shape = shapes[i % 5];
            // Each shape gets its own material, so the colours differ and none is shared between
            // renderers.
            auto material = std::make_shared<Material>();
            material->SetColor(Color(range(0.2f, 1.0f), range(0.2f, 1.0f), range(0.2f, 1.0f), 1.0f));
            r->SetSharedMaterial(material);
        }
        GameObject* canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < uiCount; ++i) {
            GameObject* go = CreateUiObject("Element" + std::to_string(i), canvas);
            auto* rt = go->GetComponent<RectTransform>();
            rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            rt->SetSizeDelta({100.0f, 36.0f});
            // Five columns 105 apart and rows 23 apart, so 200 elements fill 40 rows, from y = 30
            // to y = 927. Element 7 is in column 2, row 1, at (270, 53). The 36-high elements
            // overlap the next row by 13, which makes the translucent images blend over each
            // other.
            rt->SetAnchoredPosition({60.0f + static_cast<float>(i % 5) * 105.0f, 30.0f + static_cast<float>(i / 5) * 23.0f});
            // Of every four elements, two are plain images, one is a filled image and one is a
            // label: 100, 50 and 50 for 200 elements. The number in the text makes each label
            // different; element 7 reads "Gold 259".
            if (i % 4 == 3) {
                auto* label = go->AddComponent<TextLabel>();
                label->FontSize = 20.0f;
                label->SetText("Gold " + std::to_string(i * 37));
            } else {
                auto* image = go->AddComponent<Image>();
                image->SetColor(Color(0.2f, 0.3f, 0.5f, 0.8f));
                if (i % 4 == 1) {
                    image->Type = Image::ImageType::Filled;
                    image->SetFillAmount(0.6f);
                }
            }
        }
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        // The renderer draws into the surface without taking ownership, so both have to be
        // released by the destructor.
        renderer = SDL_CreateSoftwareRenderer(surface);
        drawer = std::make_unique<quillon::frontend::FrameDrawer>(renderer);
        engine.Step();
        drawer->Draw();  // glyphs drawn once, as after the first frame of a run
    }
    // Releases in reverse order of use: the drawer works through the renderer, and the renderer
    // writes to the surface. The text metrics and the screen size are global, so they are reset
    // for the next fixture, which is built for each pair of arguments.
    ~BenchFrame() {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TextMetrics::Reset();
        Screen::ResetForTests();
    }
};

// Arguments: shapes, UI elements. The goal is the whole frame (500, 200) within 4 ms; (0, 0) is
// what every frame costs at least (the clear and the upload).
void BM_DrawFrame(benchmark::State& state) {
    BenchFrame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) frame.drawer->Draw();
    // Read after the loop, so these describe the last frame drawn and show that the scene had the
    // expected content.
    state.counters["triangles"] = static_cast<double>(frame.drawer->World().TriangleCount());
    state.counters["ui"] = static_cast<double>(frame.drawer->Ui().ElementCount());
}
BENCHMARK(BM_DrawFrame)->Args({SHAPES, UI_ELEMENTS})->Args({SHAPES, 0})->Args({0, UI_ELEMENTS})->Args({0, 0})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
