// "Level 1" and "Level 5" (gun-hand objects: machines, ammo belts, world-space
// bars) from the shipped files as the desktop build shows them, in a hidden
// 540 x 960 window: one drawn frame with read-back (counters: drawCalls, objects),
// and a load of the scene while a loading step runs, as the window's does
// (counters: loadingSteps, and longestGapMs, the longest stretch of the load
// without a step, which bounds how long the window can go without a picture).
// Needs a display (run under xvfb-run for Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/BenchWindow.h"
#include "engine/gl/OpenGLRenderer.h"
#include "engine/script/HeadlessGame.h"
#include "engine/window/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kScene = "Level 1";

void DrawSceneFrames(benchmark::State& state, const char* scene) {
    std::unique_ptr<engine::Window> window = bench::openBenchWindow(state);
    if (!window) {
        return;
    }
    engine::HeadlessGame game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes);
    engine::World& world = game.world();
    world.log().setStderr(false);
    window->resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    if (!world.loadSceneNow(scene)) {
        state.SkipWithError((std::string(scene) + " does not load").c_str());
        return;
    }
    for (auto _ : state) {
        world.runFrame();
        benchmark::DoNotOptimize(renderer.readPixels(world).data());
    }
    state.counters["drawCalls"] = static_cast<double>(renderer.drawCallsLastFrame());
    state.counters["objects"] = static_cast<double>(world.objectCount());
}

void BM_LevelOneFrame(benchmark::State& state) {
    DrawSceneFrames(state, kScene);
}
BENCHMARK(BM_LevelOneFrame)->Unit(benchmark::kMillisecond);

void BM_LevelFiveFrame(benchmark::State& state) {
    DrawSceneFrames(state, "Level 5");
}
BENCHMARK(BM_LevelFiveFrame)->Unit(benchmark::kMillisecond);

void BM_LevelOneLoadWithLoadingStep(benchmark::State& state) {
    engine::HeadlessGame game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes);
    engine::World& world = game.world();
    world.log().setStderr(false);
    long long steps = 0;
    Clock::time_point last;
    Clock::duration longest{};
    world.scenes().setLoadingStep([&] {
        Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        ++steps;
    });
    for (auto _ : state) {
        last = Clock::now();
        if (!world.loadSceneNow(kScene)) {
            state.SkipWithError("Level 1 does not load");
            return;
        }
        longest = std::max(longest, Clock::now() - last);
    }
    state.counters["loadingSteps"] =
        static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["longestGapMs"] = std::chrono::duration<double, std::milli>(longest).count();
}
BENCHMARK(BM_LevelOneLoadWithLoadingStep)->Unit(benchmark::kMillisecond);

}  // namespace
