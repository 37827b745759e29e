#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/LayoutRebuilder.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/UiSystem.h"

using namespace quillon::platform;

namespace {

// A HUD-sized tree: a canvas with a grid of 10 x 10 buttons (image, button and label each) and a
// row of tabs, the size of the base screen.
struct BenchUi {
    LogCapture logs;
    Engine engine;
    EventSystem* system = nullptr;
    GameObject* canvas = nullptr;

    BenchUi() {
        system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        GameObject* grid = CreateUiObject("Grid", canvas);
        grid->GetComponent<RectTransform>()->StretchToParent();
        grid->AddComponent<GridLayoutGroup>()->CellSize = {120, 60};
        for (int i = 0; i < 100; ++i) {
            GameObject* b = CreateUiObject("Button" + std::to_string(i), grid);
            b->AddComponent<Image>();
            b->AddComponent<Button>();
            GameObject* label = CreateUiObject("Label", b);
            label->GetComponent<RectTransform>()->StretchToParent();
            label->AddComponent<TextLabel>()->SetText("Upgrade <color=#FF0000>" + std::to_string(i * 50) + "</color>");
        }
        GameObject* tabs = CreateUiObject("Tabs", canvas);
        tabs->GetComponent<RectTransform>()->SetSizeDelta({1280, 100});
        tabs->AddComponent<HorizontalLayoutGroup>();
        for (int i = 0; i < 5; ++i) CreateUiObject("Tab", tabs)->AddComponent<Image>();
        engine.Step();
    }
};

// The whole layout of the HUD (marked changed each time, else the pass skips it).
void BM_UiLayoutPass(benchmark::State& state) {
    BenchUi ui;
    UiSystem& uiSystem = ui.engine.Service<UiSystem>();
    for (auto _ : state) {
        LayoutRebuilder::MarkLayoutForRebuild(ui.canvas);
        uiSystem.UpdateLayout();
    }
}
BENCHMARK(BM_UiLayoutPass);

// A list of 100 text rows in a vertical group (a scroll view's content): the group measures every
// label in both axes each frame.
void BM_UiTextListLayoutPass(benchmark::State& state) {
    LogCapture logs;
    Engine engine;
    GameObject* canvas = CreateUiObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* list = CreateUiObject("List", canvas);
    list->GetComponent<RectTransform>()->StretchToParent();
    list->AddComponent<VerticalLayoutGroup>();
    for (int i = 0; i < 100; ++i) {
        CreateUiObject("Row", list)->AddComponent<TextLabel>()->SetText("Raid log entry <b>" + std::to_string(i) +
                                                                       "</b>: the defenders held the gate");
    }
    engine.Step();
    UiSystem& uiSystem = engine.Service<UiSystem>();
    for (auto _ : state) {
        LayoutRebuilder::MarkLayoutForRebuild(canvas);
        uiSystem.UpdateLayout();
    }
}
BENCHMARK(BM_UiTextListLayoutPass);

void BM_UiRaycastAll(benchmark::State& state) {
    BenchUi ui;
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        ui.system->RaycastAll(Vector2(300, 500), hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_UiRaycastAll);

// A whole engine frame of the HUD with nobody touching it; allocs_per_frame should be 0.
void BM_UiIdleFrame(benchmark::State& state) {
    BenchUi ui;
    for (int i = 0; i < 10; ++i) ui.engine.Step();  // scratch lists reach their working size
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        ui.engine.Step();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiIdleFrame);

// The same frame with the HUD laid out from scratch, as every frame did before layout inputs were
// tracked (compare with BM_UiIdleFrame).
void BM_UiIdleFrameFullLayout(benchmark::State& state) {
    BenchUi ui;
    for (int i = 0; i < 10; ++i) ui.engine.Step();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        LayoutRebuilder::MarkLayoutForRebuild(ui.canvas);
        ui.engine.Step();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiIdleFrameFullLayout);

// An idle HUD frame in a world of 500 moving objects: their moves lay out nothing
// (layout_passes_per_frame should be 0).
void BM_UiIdleFrameWithMovingWorld(benchmark::State& state) {
    BenchUi ui;
    std::vector<Transform*> movers;
    for (int i = 0; i < 500; ++i) movers.push_back(GameObject::Create("Mover")->GetTransform());
    for (int i = 0; i < 10; ++i) ui.engine.Step();
    UiSystem& uiSystem = ui.engine.Service<UiSystem>();
    const std::uint64_t passesBefore = uiSystem.LayoutPasses();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        for (Transform* t : movers) t->SetPosition(Vector3(x, 0.0f, 1.0f));
        ui.engine.Step();
    }
    state.counters["layout_passes_per_frame"] = static_cast<double>(uiSystem.LayoutPasses() - passesBefore) /
                                                static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiIdleFrameWithMovingWorld);

// A frame with a tap (down and up) on a button; allocs_per_frame should be 0.
void BM_UiFrameWithTap(benchmark::State& state) {
    BenchUi ui;
    auto tap = [&ui] {
        PointerInput::Current().PointerDown(0, Vector2(300, 500));
        PointerInput::Current().PointerUp(0, Vector2(300, 500));
        ui.engine.Step();
    };
    for (int i = 0; i < 10; ++i) tap();
    const std::uint64_t passesBefore = ui.engine.Service<UiSystem>().LayoutPasses();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        tap();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["layout_passes_per_frame"] =
        static_cast<double>(ui.engine.Service<UiSystem>().LayoutPasses() - passesBefore) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiFrameWithTap);

}  // namespace

BENCHMARK_MAIN();
