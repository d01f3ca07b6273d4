// Raising a static event with many handlers.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Event.h"

namespace {

struct Counter {
    long long total = 0;
    void add(int v) { total += v; }
};

// Target: raising an event with 1,000 handlers under 20 us.
void BM_RaiseWith1000Handlers(benchmark::State& state) {
    engine::Event<int> event;
    std::vector<Counter> counters(1000);
    for (Counter& c : counters) {
        event.add(&c, &Counter::add);
    }
    for (auto _ : state) {
        event.raise(1);
    }
    benchmark::DoNotOptimize(counters.front().total);
}
BENCHMARK(BM_RaiseWith1000Handlers)->Unit(benchmark::kMicrosecond);

}  // namespace
