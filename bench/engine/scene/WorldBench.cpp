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

// A component with no per-frame hook (a marker, a holder of fields).
class Holder final : public engine::Component {
    ENGINE_COMPONENT(Holder)

  public:
    int value = 0;
};

// The level's mix: of 10,000 components 1,000 tick, 1,000 more tick but are
// disabled, the rest have no hook. The frame loop walks only the 1,000: the
// figure should sit near a tenth of BM_FrameWith10kComponents'.
void BM_FrameWith10kMostlyIdleComponents(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i) {
        engine::SceneObject& object = world.createObject("Object");
        if (i % 10 == 0) {
            object.addComponent<Ticker>();
        } else if (i % 10 == 1) {
            object.addComponent<Ticker>().setEnabled(false);
        } else {
            object.addComponent<Holder>();
        }
    }
    world.runFrame();
    for (auto _ : state) {
        world.runFrame();
    }
}
BENCHMARK(BM_FrameWith10kMostlyIdleComponents)->Unit(benchmark::kMillisecond);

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
