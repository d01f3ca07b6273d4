// Shipped levels played headless to their end: the scripted sessions
// assets/scripts/level1.script (gates, a knockback), level4.script (gun gates,
// the upgrade zone), level5.script (experience machines and their belts) and
// level10.script (the heaviest level: every cover, glass, stubs, stickmen), each
// from the start panel to the level-completed panel, on the fixed-step clock. Each iteration builds
// the game, loads the scene and plays it, as `holster --script` does. Counters: simulated game
// seconds per real second (realTimeFactor) and the process's peak resident memory (peakResidentMB;
// run this benchmark alone for a figure of the level by itself).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <sstream>
#include <string>

#include "app/GameTypes.h"
#include "engine/scene/World.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"

namespace {

// Peak resident set of this process so far, in megabytes.
double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void PlayScriptToItsEnd(benchmark::State& state, const char* script) {
    double simulated = 0.0;
    double real = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::HeadlessGame game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                                  app::registerGameTypes);
        engine::World& world = game.world();
        world.log().setStderr(false);
        std::ostringstream out;
        engine::ScriptSession session(world, out, game.firstScene());
        if (auto problem = session.runFile(script)) {
            state.SkipWithError(problem->message().c_str());
            return;
        }
        simulated += world.time().time();
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["simulatedSeconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["realTimeFactor"] = real > 0.0 ? simulated / real : 0.0;
    state.counters["peakResidentMB"] = peakResidentMegabytes();
}

void BM_LevelOnePlayedToItsEnd(benchmark::State& state) {
    PlayScriptToItsEnd(state, HOLSTER_SOURCE_DIR "/assets/scripts/level1.script");
}
BENCHMARK(BM_LevelOnePlayedToItsEnd)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelFourPlayedToItsEnd(benchmark::State& state) {
    PlayScriptToItsEnd(state, HOLSTER_SOURCE_DIR "/assets/scripts/level4.script");
}
BENCHMARK(BM_LevelFourPlayedToItsEnd)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelFivePlayedToItsEnd(benchmark::State& state) {
    PlayScriptToItsEnd(state, HOLSTER_SOURCE_DIR "/assets/scripts/level5.script");
}
BENCHMARK(BM_LevelFivePlayedToItsEnd)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelTenPlayedToItsEnd(benchmark::State& state) {
    PlayScriptToItsEnd(state, HOLSTER_SOURCE_DIR "/assets/scripts/level10.script");
}
BENCHMARK(BM_LevelTenPlayedToItsEnd)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
