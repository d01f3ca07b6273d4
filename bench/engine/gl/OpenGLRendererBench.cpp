// Frame time of the OpenGL renderer on a 1,000-object scene in a hidden window of
// 540 x 960 and of 1080 x 1920 pixels: the frame loop, the draw, and glFinish so
// the driver's work counts; the "drawCalls" counter is the last frame's draw calls.
// Needs a display (run under xvfb-run for Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/gl/OpenGLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/window/Window.h"

namespace {

// 1,000 objects down a track: boxes in rows, every tenth with a number over it,
// and a canvas with a bar and a title on top.
void buildTrack(engine::World& world) {
    engine::SceneObject& eye = world.createObject("Camera");
    eye.setTag(engine::Camera::kMainTag);
    eye.transform().setPosition({0, 4, -8});
    eye.transform().setEulerAngles({20, 0, 0});
    eye.addComponent<engine::Camera>();
    auto red = std::make_shared<engine::Material>();
    red->color = {0.9f, 0.2f, 0.2f};
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject& o = world.createObject("Box");
        o.transform().setPosition({static_cast<float>(i % 5 - 2), 0, static_cast<float>(i / 5)});
        o.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box).setSharedMaterial(red);
        if (i % 10 == 0) {
            o.addComponent<engine::TextMesh>().setText(std::to_string(i));
        }
    }
    engine::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& bar = world.createObject("Bar", &canvas.transform()).addComponent<engine::UIRect>();
    bar.setSize({800, 60});
    bar.object().addComponent<engine::Image>().setFillAmount(0.5f);
    auto& title = world.createObject("Title", &canvas.transform()).addComponent<engine::UIRect>();
    title.setSize({800, 100});
    title.setPosition({0, 700});
    title.object().addComponent<engine::Text>().setText("Level 1");
}

void BM_OpenGLRendererFrame(benchmark::State& state) {
    std::string problem;
    std::unique_ptr<engine::Window> window = engine::Window::open(
        {"bench", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true},
        problem);
    if (!window) {
        state.SkipWithError(("no window (run under xvfb-run): " + problem).c_str());
        return;
    }
    engine::World world;
    world.log().setStderr(false);
    window->resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    buildTrack(world);
    for (auto _ : state) {
        world.runFrame();
        benchmark::DoNotOptimize(renderer.readPixels(world).data());
    }
    state.counters["drawCalls"] = static_cast<double>(renderer.drawCallsLastFrame());
}
BENCHMARK(BM_OpenGLRendererFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace
