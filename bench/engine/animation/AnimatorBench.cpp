// Animators advancing, posing and firing clip events.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/AllocationCounter.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

// Receives the clip's events. All three names lead to one increment, so the handler itself adds
// next to nothing to the measured frame.
class Catcher : public engine::Component {
    ENGINE_COMPONENT(Catcher)

  public:
    long long caught = 0;
    void Catch() { ++caught; }
    static void describeEvents(engine::EventTable<Catcher>& e) {
        e.add("GunActivater", &Catcher::Catch);
        e.add("ThrowShootEvent", &Catcher::Catch);
        e.add("ThrowGunDeactivateEvent", &Catcher::Catch);
    }
};

// A throw loop shaped like the hand's: the hand moves, the gun turns and shows,
// three events a pass.
constexpr const char* kThrowLoop = R"json({
  "parameters": [{"name": "Speed", "type": "float", "default": 1}],
  "clips": [{"name": "Throw", "length": 0.5, "loop": true,
    "tracks": [
      {"property": "position", "interpolation": "smooth",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0.3, 0.2]},
                {"time": 0.5, "value": [0, 0, 0]}]},
      {"path": "Gun", "property": "rotation",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-90, 0, 0]}]},
      {"path": "Gun", "property": "active",
       "keys": [{"time": 0, "value": true}, {"time": 0.4, "value": false}]}],
    "events": [{"time": 0.05, "name": "GunActivater"}, {"time": 0.2, "name": "ThrowShootEvent"},
               {"time": 0.4, "name": "ThrowGunDeactivateEvent"}]}],
  "states": [{"name": "Throw", "clip": "Throw", "speedParameter": "Speed"}]
})json";

// Target: 1,000 animators with event-carrying clips under 0.5 ms a frame.
void BM_FrameWith1000Animators(benchmark::State& state) {
    // Declared before the world, so it is destroyed after it: the animation system is handed its
    // address.
    engine::AnimationEvents events;
    events.addType<Catcher>();
    engine::World world;
    world.log().setStderr(false);
    world.addSystem<engine::AnimationSystem>(&events);
    // Parsed once and passed to all 1,000 animators, which keeps JSON work out of the timed loop.
    auto controller = engine::AnimatorController::fromJson(nlohmann::json::parse(kThrowLoop),
                                                           "bench", world.log());
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject& hand = world.createObject("Hand");
        // The name has to match the "Gun" path in kThrowLoop, which the rotation and active tracks
        // use to find their target.
        world.createObject("Gun", &hand.transform());
        hand.addComponent<Catcher>();
        auto& animator = hand.addComponent<engine::Animator>(controller);
        // Speeds run from 0.5 to 2.0 in steps of 0.25, so a pass of the 0.5 s clip takes between 1
        // s and 0.25 s.
        animator.setFloat("Speed", 0.5f + static_cast<float>(i % 7) * 0.25f);  // spread the events
    }
    // At 60 frames a second the slowest animator, at speed 0.5, plays 1 s of clip here, two full
    // passes, so work done only on a first pass stays out of the measurement.
    for (int i = 0; i < 120; ++i) {  // two seconds: every animator has passed its events
        world.runFrame();
    }
    // Read after setup and warm-up, so the difference taken below covers the timed frames alone.
    std::size_t allocations = bench::allocationCount();
    for (auto _ : state) {
        world.runFrame();
    }
    // kAvgIterations divides the difference by the iteration count: 300 allocations over 100
    // frames report as 3.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - allocations),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWith1000Animators)->Unit(benchmark::kMillisecond);

}  // namespace
