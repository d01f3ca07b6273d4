// Frame time of the OpenGL renderer on a 1,000-object scene in a hidden window of
// 540 x 960 and of 1080 x 1920 pixels: the frame loop, the draw, and glFinish so
// the driver's work counts; the "drawCalls" counter is the last frame's draw calls.
// A second case adds skinned straps whose bones swing every frame and panels
// standing on the track (world canvases); "vertexUploads" is the last frame's.
// Needs a display (run under xvfb-run for Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchWindow.h"
#include "engine/camera/Camera.h"
#include "engine/gl/OpenGLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StripMesh.h"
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

// 50 straps of 8 bones each beside the track, and 20 panels (a bar and a number)
// over it; returns the straps' bones.
std::vector<engine::Transform*> addStrapsAndPanels(engine::World& world) {
    std::vector<engine::Transform*> bones;
    auto tan = std::make_shared<engine::Material>();
    tan->color = {0.8f, 0.6f, 0.4f};
    std::shared_ptr<engine::Mesh> strip = engine::StripMesh::build(8, 0.25f, 0.2f);
    for (int i = 0; i < 50; ++i) {
        engine::SceneObject& strap = world.createObject("Strap");
        strap.transform().setPosition({i % 2 == 0 ? -3.0f : 3.0f, 0, static_cast<float>(i * 4)});
        std::vector<engine::Ref<engine::SceneObject>> chain;
        engine::Transform* parent = &strap.transform();
        for (int b = 0; b < 8; ++b) {
            engine::SceneObject& bone = world.createObject("Bone", parent);
            bone.transform().setLocalPosition({0, b == 0 ? 0.0f : 0.25f, 0});
            chain.emplace_back(bone);
            bones.push_back(&bone.transform());
            parent = &bone.transform();
        }
        auto& skin = strap.addComponent<engine::SkinnedMeshRenderer>();
        skin.setMesh(strip);
        skin.setBones(chain);
        skin.setSharedMaterial(tan);
    }
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject& o = world.createObject("Panel");
        auto& canvas = o.addComponent<engine::Canvas>();
        canvas.setRenderMode(engine::CanvasRenderMode::WorldSpace);
        canvas.setReferenceResolution({400, 100});
        o.transform().setLocalScale({0.005f, 0.005f, 0.005f});
        o.transform().setPosition({0, 1.5f, static_cast<float>(i * 10)});
        auto& bar = world.createObject("Bar", &o.transform()).addComponent<engine::UIRect>();
        bar.setSize({400, 100});
        bar.object().addComponent<engine::Image>().setFillAmount(0.5f);
        auto& number = world.createObject("Number", &o.transform()).addComponent<engine::UIRect>();
        number.setSize({400, 100});
        number.object().addComponent<engine::Text>().setText(std::to_string(i));
    }
    return bones;
}

void BM_OpenGLRendererFrame(benchmark::State& state) {
    std::unique_ptr<engine::Window> window = bench::openBenchWindow(
        state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!window) {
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

// The track with 50 swinging 8-bone straps and 20 panels, at 540 x 960.
void BM_OpenGLRendererSkinnedAndPanelsFrame(benchmark::State& state) {
    std::unique_ptr<engine::Window> window = bench::openBenchWindow(state);
    if (!window) {
        return;
    }
    engine::World world;
    world.log().setStderr(false);
    window->resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    buildTrack(world);
    std::vector<engine::Transform*> bones = addStrapsAndPanels(world);
    float swing = 0.0f;
    for (auto _ : state) {
        swing += 1.0f;
        for (engine::Transform* bone : bones) {
            bone->setLocalEulerAngles({0, 0, 10.0f + swing * 0.1f});
        }
        world.runFrame();
        benchmark::DoNotOptimize(renderer.readPixels(world).data());
    }
    state.counters["drawCalls"] = static_cast<double>(renderer.drawCallsLastFrame());
    state.counters["vertexUploads"] = static_cast<double>(renderer.vertexUploadsLastFrame());
}
BENCHMARK(BM_OpenGLRendererSkinnedAndPanelsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
