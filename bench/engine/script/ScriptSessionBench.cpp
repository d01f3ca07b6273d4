// A whole scripted session: a scene of 1,000 objects (rows of drifting items and a
// canvas with a button) loaded by the script and played for 600 frames (10 s at
// 60 frames a second) of pointer drags, a tap, time scale changes and queries.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptSession.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kItemsPerRow = 9;

// Drifts along +z at `speed` units per game second, as the track's movers do.
class Drifter : public engine::Component {
    ENGINE_COMPONENT(Drifter)

  public:
    float speed = 1.0f;
    static void describe(engine::FieldTable<Drifter>& f) { f.field("speed", &Drifter::speed); }

  protected:
    void onFrame() override {
        engine::Vec3 p = transform().localPosition();
        transform().setLocalPosition({p.x, p.y, p.z + speed * world().time().deltaTime()});
    }
};

// The scene "Bench", built in code: a canvas with a Play button, then rows of
// drifters up to kObjects objects in all.
class BenchScene final : public engine::SceneSource {
  public:
    std::optional<std::vector<engine::SceneObject*>> prepare(engine::World& world,
                                                             const std::string&) override {
        std::vector<engine::SceneObject*> roots;
        engine::SceneObject& canvas = world.createTemplate("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::SceneObject& play = world.createTemplate("Play", &canvas.transform());
        play.addComponent<engine::UIRect>().setSize({400, 120});
        play.addComponent<engine::Button>();
        roots.push_back(&canvas);
        int count = 2;
        for (int r = 0; count < kObjects; ++r) {
            engine::SceneObject& row = world.createTemplate("Row " + std::to_string(r));
            row.transform().setLocalPosition({0, 0, 2.0f * static_cast<float>(r)});
            roots.push_back(&row);
            ++count;
            for (int i = 0; i < kItemsPerRow && count < kObjects; ++i, ++count) {
                engine::SceneObject& item =
                    world.createTemplate("Item " + std::to_string(i), &row.transform());
                item.transform().setLocalPosition({static_cast<float>(i) - 4.0f, 0, 0});
                item.addComponent<Drifter>().speed = 0.5f * static_cast<float>(i + 1);
            }
        }
        return roots;
    }
};

// 600 frames in all: 100 + 100 + 2 (the tap) + 200 + 180 (3 s) + 18.
constexpr const char* kScript = R"(load Bench
frames 100
down 540 400
move 700 500
up 700 500
frames 100
tap "Canvas/Play"
query transform "Row 5/Item 3"
query field "Row 5/Item 3" Drifter speed
timescale 0.5
frames 200
timescale 1
seconds 3
expect active "Row 99" true
frames 18
query transform "Row 98/Item 8"
)";

// Target: faster than 200 times real time (the 10 s session in under 50 ms),
// reported as realTimeFactor.
void BM_ScriptSession600FramesOf1000Objects(benchmark::State& state) {
    engine::ComponentRegistry registry;
    registry.add<engine::Canvas>();
    registry.add<engine::UIRect>();
    registry.add<engine::Button>();
    registry.add<Drifter>();
    auto source = std::make_shared<BenchScene>();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine::World world;
        world.log().setStderr(false);
        world.setRegistry(&registry);
        world.scenes().setSource(source);
        world.scenes().setBuildList({"Bench"});
        std::ostringstream out;
        engine::ScriptSession session(world, out, "Bench");
        if (auto problem = session.run(kScript, "bench.script")) {
            state.SkipWithError(problem->message().c_str());
            break;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["realTimeFactor"] =
        10.0 * static_cast<double>(state.iterations()) / spent.count();
}
BENCHMARK(BM_ScriptSession600FramesOf1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
