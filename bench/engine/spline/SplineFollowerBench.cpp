// Followers moving along one shared path.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

namespace {

// Target: 1,000 followers on one path under 0.1 ms a frame.
void BM_FrameWith1000Followers(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Vec3> points;
    for (int i = 0; i < 40; ++i) {
        points.push_back({(i % 2 == 0 ? -3.0f : 3.0f), 0.0f, static_cast<float>(i) * 25.0f});
    }
    auto& path = world.createObject("Track").addComponent<engine::SplinePath>(points);
    std::vector<engine::SplineFollower*> followers;
    for (int i = 0; i < 1000; ++i) {
        auto& f = world.createObject("Mover").addComponent<engine::SplineFollower>();
        f.path = &path;
        f.followSpeed = 8.0f;
        followers.push_back(&f);
    }
    auto restart = [&] {
        for (std::size_t i = 0; i < followers.size(); ++i) {
            followers[i]->setPosition(static_cast<float>(i) / 2000.0f);  // the first half
        }
    };
    restart();
    world.runFrame();
    int frames = 0;
    for (auto _ : state) {
        // Keep everyone moving: none may reach the end and stop while measured.
        if (++frames % 2000 == 0) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        world.runFrame();
    }
}
BENCHMARK(BM_FrameWith1000Followers)->Unit(benchmark::kMicrosecond);

}  // namespace
