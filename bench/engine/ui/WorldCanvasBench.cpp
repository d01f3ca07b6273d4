// Hit tests and layout passes over world canvases: 20 panels of 25 buttons each,
// standing on a row of gates down the track in front of the main camera, each
// farther one larger so that all of them cover the same pixels.
#include <benchmark/benchmark.h>

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace {

constexpr int kPanels = 20;
constexpr int kPerPanel = 25;

struct TwentyPanels {
    engine::World world;
    engine::UISystem& ui = engine::UISystem::of(world);
    engine::Camera& camera = world.createObject("Camera").addComponent<engine::Camera>();
    engine::Vec2 gap;  // a pixel between the buttons of every panel

    TwentyPanels() {
        for (int p = 0; p < kPanels; ++p) {
            float depth = 10.0f + 5.0f * static_cast<float>(p);
            engine::SceneObject& gate = world.createObject("Gate");
            gate.transform().setPosition({0, 0, depth});
            engine::SceneObject& panel = world.createObject("Panel", &gate.transform());
            auto& canvas = panel.addComponent<engine::Canvas>();
            canvas.setRenderMode(engine::CanvasRenderMode::WorldSpace);
            canvas.setReferenceResolution({270, 384});
            float scale = 0.001f * depth;
            panel.transform().setLocalScale({scale, scale, scale});
            for (int i = 0; i < kPerPanel; ++i) {
                engine::SceneObject& item = world.createObject("Item", &panel.transform());
                auto& r = item.addComponent<engine::UIRect>();
                r.setAnchors({0, 0}, {0, 0});
                r.setPivot({0, 0});
                r.setSize({50, 70});
                r.setPosition({4.0f + 54.0f * (i % 5), 4.0f + 76.0f * (i / 5)});
                item.addComponent<engine::Button>();
            }
        }
        ui.layoutNow();
        // Canvas (56, 77) of the first panel, whose centre is (135, 192): 1 cm a unit.
        engine::Vec3 screen = camera.worldToScreenPoint({-0.79f, -1.15f, 10.0f});
        gap = {screen.x, screen.y};
    }
};

// Target: under 20 us, as on the screen. Worst case: a point between the buttons
// of every panel, so every panel's plane is met and every rect tested.
void BM_UIWorldHitTestMissAmong20Panels(benchmark::State& state) {
    TwentyPanels w;
    if (w.ui.hitTest(w.gap) != nullptr) {
        state.SkipWithError("the gap pixel hits a button");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.ui.hitTest(w.gap));
    }
}
BENCHMARK(BM_UIWorldHitTestMissAmong20Panels);

// One layout pass (the start of every frame) over the 500 buttons.
void BM_UIWorldLayoutPass500(benchmark::State& state) {
    TwentyPanels w;
    for (auto _ : state) {
        w.ui.layoutNow();
    }
}
BENCHMARK(BM_UIWorldLayoutPass500);

}  // namespace
