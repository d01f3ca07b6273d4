// "Level 1" and "Level 5" (gun-hand objects: machines, ammo belts, world-space
// bars) from the shipped files as the desktop build shows them, in a hidden
// 540 x 960 window: one drawn frame with read-back (counters: drawCalls, objects);
// "Level 1" and "Level 10" (the heaviest: every cover, glass, stubs, stickmen) in a
// 1080 x 1920 window five seconds into the run, as a phone-sized screen shows them;
// and a load of the scene while a loading step runs, as the window's does
// (counters: loadingSteps, and longestGapMs, the longest stretch of the load
// without a step, which bounds how long the window can go without a picture).
// Needs a display (run under xvfb-run for Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/BenchWindow.h"
#include "engine/gl/OpenGLRenderer.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "engine/window/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kScene = "Level 1";

// Frames of `scene` drawn and read back; `preRoll` is a session script run first
// (the start tap and some seconds of play), empty to draw the scene as loaded.
void DrawSceneFrames(benchmark::State& state, const char* scene, int width = 540,
                     int height = 960, const char* preRoll = "") {
    std::unique_ptr<engine::Window> window = bench::openBenchWindow(state, width, height);
    if (!window) {
        return;
    }
    engine::HeadlessGame game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes);
    engine::World& world = game.world();
    world.log().setStderr(false);
    window->resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    if (*preRoll == '\0' && !world.loadSceneNow(scene)) {
        state.SkipWithError((std::string(scene) + " does not load").c_str());
        return;
    }
    std::ostringstream out;
    engine::ScriptSession session(world, out, scene);  // opens the scene itself
    if (*preRoll != '\0') {
        if (auto problem = session.run(preRoll, "pre-roll")) {
            state.SkipWithError(problem->message().c_str());
            return;
        }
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

constexpr const char* kFiveSecondsIn = "tap \"Canvas/Start Panel/Start Area\"\nseconds 5\n";

void BM_LevelOneFrameAt1080(benchmark::State& state) {
    DrawSceneFrames(state, kScene, 1080, 1920, kFiveSecondsIn);
}
BENCHMARK(BM_LevelOneFrameAt1080)->Unit(benchmark::kMillisecond);

void BM_LevelTenFrameAt1080(benchmark::State& state) {
    DrawSceneFrames(state, "Level 10", 1080, 1920, kFiveSecondsIn);
}
BENCHMARK(BM_LevelTenFrameAt1080)->Unit(benchmark::kMillisecond);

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
