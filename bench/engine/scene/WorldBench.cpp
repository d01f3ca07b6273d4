// Frame-loop overhead, template copies and memory of scene objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

class Ticker : public engine::Component {
    ENGINE_COMPONENT(Ticker)

public:
    int ticks = 0;

protected:
    void onFrame() override { ++ticks; }
};

// Target: 10,000 active components with a per-frame step under 0.3 ms a frame.
void BM_FrameWith10kComponents(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i) {
        world.createObject("Ticker").addComponent<Ticker>();
    }
    world.runFrame();
    for (auto _ : state) {
        world.runFrame();
    }
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMillisecond);

// Target: a bare scene object (transform, no components) under 512 bytes, and a
// 10,000-object scene under 16 MB resident.
void BM_SceneObjectMemory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::size_t residentBefore = bench::residentBytes();
        auto world = std::make_unique<engine::World>();
        std::size_t before = bench::allocatedBytes();
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) {
            world->createObject("Object");
        }
        state.PauseTiming();
        state.counters["bytes_per_object"] =
            static_cast<double>(sizeof(engine::SceneObject)) +
            static_cast<double>(bench::allocatedBytes() - before -
                                10000 * sizeof(engine::SceneObject)) /
                10000.0;
        state.counters["scene_resident_MB"] =
            static_cast<double>(bench::residentBytes()) / (1024.0 * 1024.0);
        state.counters["scene_growth_MB"] =
            static_cast<double>(bench::residentBytes() - residentBefore) / (1024.0 * 1024.0);
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneObjectMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
