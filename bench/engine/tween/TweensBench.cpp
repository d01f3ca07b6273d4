// Tween speed. Goals (release build): 100,000 running position tweens update in
// under 1 ms a frame (about 10 ns a tween); starting a tween under 50 ns; starting
// and finishing tweens in steady state allocates nothing. The same float-tween
// workload through tweeny (a known C++ tween library) is measured beside ours.
// Allocations are counted with bench/support/AllocationCounter (the bench
// binary's counting operator new).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <tweeny/tweeny.h>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

// A quiet world with `count` root objects spread along the track.
std::vector<SceneObject*> makeObjects(World& world, int count) {
    world.log().setStderr(false);
    std::vector<SceneObject*> objects;
    objects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.createObject("Coin");
        o.transform().setPosition({0, 0, static_cast<float>(i)});
        objects.push_back(&o);
    }
    return objects;
}

// Reports the time per item as `name` (e.g. "per_tween": ns per tween per frame).
void perTween(benchmark::State& state, int64_t perIteration, const char* name = "per_tween") {
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.counters[name] =
        benchmark::Counter(static_cast<double>(state.iterations() * perIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One tween phase over N running world-position tweens (default OutQuad, endless yoyo).
void BM_UpdatePositionTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    std::vector<SceneObject*> objects = makeObjects(world, n);
    for (SceneObject* o : objects) {
        world.tweens().move(o->transform(), {1, 2, 3}, 2.0f).relative().loops(-1, LoopType::Yoyo);
    }
    world.runFrame();  // every tween starts (reads its start value)
    for (auto _ : state) {
        world.tweens().update();  // the frame's delta stays 1/60 s
    }
    perTween(state, n);
}
BENCHMARK(BM_UpdatePositionTweens)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The whole frame (every phase of World::runFrame) with N position tweens running.
void BM_RunFrameWithPositionTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    std::vector<SceneObject*> objects = makeObjects(world, n);
    for (SceneObject* o : objects) {
        world.tweens().move(o->transform(), {1, 2, 3}, 2.0f).relative().loops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        world.runFrame();
    }
    perTween(state, n);
}
BENCHMARK(BM_RunFrameWithPositionTweens)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Starting a tween: bare (Arg 0), or with three options and a small completion
// callback (Arg 1), as game code mostly does.
void BM_StartTween(benchmark::State& state) {
    constexpr int kBatch = 1000;
    const bool withOptions = state.range(0) != 0;
    World world;
    std::vector<SceneObject*> objects = makeObjects(world, kBatch);
    int done = 0;
    for (auto _ : state) {
        if (withOptions) {
            for (SceneObject* o : objects) {
                world.tweens()
                    .moveY(o->transform(), 1.5f, 0.5f)
                    .relative()
                    .ease(Ease::OutBack)
                    .onComplete([&done] { ++done; });
            }
        } else {
            for (SceneObject* o : objects) {
                world.tweens().move(o->transform(), {0, 1, 0}, 0.5f);
            }
        }
        state.PauseTiming();
        world.tweens().killAll();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(done);
    perTween(state, kBatch);
}
BENCHMARK(BM_StartTween)->Arg(0)->Arg(1);

// Steady state: every frame starts 100 short tweens (positions, scales, float
// fills, delayed calls, with small captures) while as many finish, and runs a
// whole frame. Counts heap allocations per frame after a warm-up; the goal is 0.
void BM_SteadyStateTweenStartAndFinish(benchmark::State& state) {
    constexpr int kObjects = 1000;
    constexpr int kPerFrame = 100;
    World world;
    std::vector<SceneObject*> objects = makeObjects(world, kObjects);
    std::vector<float> fills(kObjects, 0.0f);
    int completions = 0;
    std::size_t next = 0;
    auto frame = [&] {
        for (int k = 0; k < kPerFrame; ++k) {
            SceneObject& o = *objects[next];
            float* fill = &fills[next];
            next = (next + 1) % kObjects;
            float duration = 0.05f + 0.05f * static_cast<float>(k % 4);
            switch (k % 4) {
                case 0:
                    world.tweens()
                        .moveY(o.transform(), 1.0f, duration)
                        .relative()
                        .onComplete([&completions, fill, duration] {
                            ++completions;
                            *fill += duration;
                        });
                    break;
                case 1:
                    world.tweens().punchScale(o.transform(), {0.2f, 0.2f, 0.2f}, duration);
                    break;
                case 2:
                    world.tweens()
                        .to(
                            o, [fill] { return *fill; }, [fill](float v) { *fill = v; }, 1.0f,
                            duration)
                        .ease(Ease::OutCubic);
                    break;
                default:
                    world.tweens()
                        .delayedCall(duration, [&completions] { ++completions; })
                        .unscaledTime();
                    break;
            }
        }
        world.runFrame();
    };
    for (int i = 0; i < 60; ++i) {
        frame();  // warm-up: the pools reach their working size
    }
    std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        frame();
    }
    std::size_t allocations = bench::allocationCount() - before;
    benchmark::DoNotOptimize(completions);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_total"] = static_cast<double>(allocations);
    state.counters["running"] = static_cast<double>(world.tweens().activeCount());
    perTween(state, kPerFrame, "per_start");
}
BENCHMARK(BM_SteadyStateTweenStartAndFinish);

// The tweeny comparison: N float tweens 0 -> 1 over 1 s with a quadratic-out ease,
// stepped 16 ms a frame. Ours go through a getter and a setter into an array.
void BM_FloatTweens_Holster(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    world.log().setStderr(false);
    std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
    for (float& v : values) {
        float* p = &v;
        world.tweens()
            .to([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 1.0f)
            .ease(Ease::OutQuad)
            .loops(-1);
    }
    world.runFrame();
    for (auto _ : state) {
        world.tweens().update();
    }
    benchmark::DoNotOptimize(values.data());
    perTween(state, n);
}
BENCHMARK(BM_FloatTweens_Holster)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FloatTweens_Tweeny(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(1000).via(tweeny::easing::quadraticOut));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            values[i] = tweens[i].step(16);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    perTween(state, n);
}
BENCHMARK(BM_FloatTweens_Tweeny)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
