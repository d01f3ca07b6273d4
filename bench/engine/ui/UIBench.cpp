// UI hit tests and layout passes over 500 widgets: 20 panels of 25 images each,
// laid out as a grid over the screen.
#include <benchmark/benchmark.h>

#include "engine/input/Pointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace {

constexpr int kPanels = 20;
constexpr int kPerPanel = 25;

struct FiveHundredWidgets {
    engine::World world;
    engine::UISystem& ui = engine::UISystem::of(world);

    FiveHundredWidgets() {
        engine::SceneObject& root = world.createObject("Canvas");
        root.addComponent<engine::Canvas>();
        for (int p = 0; p < kPanels; ++p) {
            engine::SceneObject& panel = world.createObject("Panel", &root.transform());
            auto& rect = panel.addComponent<engine::UIRect>();
            rect.setAnchors({0, 0}, {0, 0});
            rect.setPivot({0, 0});
            rect.setSize({270, 384});
            rect.setPosition({270.0f * (p % 4), 384.0f * (p / 4)});
            for (int i = 0; i < kPerPanel; ++i) {
                engine::SceneObject& item = world.createObject("Item", &panel.transform());
                auto& r = item.addComponent<engine::UIRect>();
                r.setAnchors({0, 0}, {0, 0});
                r.setPivot({0, 0});
                r.setSize({50, 70});
                r.setPosition({4.0f + 54.0f * (i % 5), 4.0f + 76.0f * (i / 5)});
                item.addComponent<engine::Image>();
            }
        }
        ui.layoutNow();
    }
};

// Target: a hit test among 500 widgets under 20 us.
// Worst case: a point between the images, so every rect is tested.
void BM_UIHitTestMissAmong500(benchmark::State& state) {
    FiveHundredWidgets w;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.ui.hitTest({2, 2}));
    }
}
BENCHMARK(BM_UIHitTestMissAmong500);

// A hit on the first image laid out (the bottom of the stack): scanned last.
void BM_UIHitTestBottomAmong500(benchmark::State& state) {
    FiveHundredWidgets w;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.ui.hitTest({10, 10}));
    }
}
BENCHMARK(BM_UIHitTestBottomAmong500);

// One layout pass (the start of every frame) over the same tree.
void BM_UILayoutPass500(benchmark::State& state) {
    FiveHundredWidgets w;
    for (auto _ : state) {
        w.ui.layoutNow();
    }
}
BENCHMARK(BM_UILayoutPass500);

}  // namespace
