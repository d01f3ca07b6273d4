// Every shipped level played headless to its end: the scripted sessions
// assets/scripts/level1.script to level10.script (level 1: gates, a knockback; 4: gun
// gates, the upgrade zone; 5: experience machines and their belts; 10: the heaviest,
// every cover, glass, stubs, stickmen), each from the start panel to the
// level-completed panel, on the fixed-step clock. Each iteration builds
// the game, loads the scene and plays it, as `holster --script` does. Counters: simulated game
// seconds per real second (realTimeFactor) and the process's peak resident memory (peakResidentMB;
// run this benchmark alone for a figure of the level by itself).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <sstream>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/LevelSession.h"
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

// "Level N" for N = 1 to 10, each through its session assets/scripts/levelN.script.
void BM_LevelPlayedToItsEnd(benchmark::State& state) {
    const std::string script = bench::levelScript(static_cast<int>(state.range(0)));
    PlayScriptToItsEnd(state, script.c_str());
}
BENCHMARK(BM_LevelPlayedToItsEnd)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
