// Heap allocations in the steady frames of every shipped level: each level's
// session script (assets/scripts/levelN.script) played headless as
// `holster --script` plays it, the allocations of every frame after the first
// game second counted with the counting allocator. Counters: the median, 99th
// percentile and worst frame's allocations, and the steady frames seen. A steady
// frame that allocates fails the benchmark: the target is none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/LevelSession.h"

namespace {

void BM_LevelSteadyFrameAllocations(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<std::size_t> perFrame;
    for (auto _ : state) {
        perFrame.clear();
        perFrame.reserve(1u << 14);
        std::size_t before = 0;
        const bench::LevelSessionResult result = bench::playLevelSession(
            {bench::levelScript(level)},
            {[&] { before = bench::allocationCount(); },
             [&] { perFrame.push_back(bench::allocationCount() - before); }});
        if (!result.problem.empty()) {
            state.SkipWithError(result.problem.c_str());
            return;
        }
    }
    std::sort(perFrame.begin(), perFrame.end());
    if (perFrame.empty()) {
        state.SkipWithError("the session ran no steady frame");
        return;
    }
    const auto at = [&](double q) {
        return perFrame[static_cast<std::size_t>(q * static_cast<double>(perFrame.size() - 1))];
    };
    state.counters["steadyFrames"] = static_cast<double>(perFrame.size());
    state.counters["allocsMedian"] = static_cast<double>(at(0.5));
    state.counters["allocsP99"] = static_cast<double>(at(0.99));
    state.counters["allocsMax"] = static_cast<double>(perFrame.back());
    if (perFrame.back() != 0) {
        const std::string why = "Level " + std::to_string(level) +
                                ": steady frames allocate (median " + std::to_string(at(0.5)) +
                                ", 99th percentile " + std::to_string(at(0.99)) + ", worst " +
                                std::to_string(perFrame.back()) + ")";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_LevelSteadyFrameAllocations)
    ->DenseRange(1, 10)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
