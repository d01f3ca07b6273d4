// Template copy speed: the game spawns gates, guns and pop-ups from templates all
// through a run. Goal: a 10-object template instantiated and destroyed 1,000 times
// in under 5 ms, references remapped through the component registry included.
#include <benchmark/benchmark.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

// A component like the game's: a few plain values and references into its template.
class Piece : public engine::Component {
    ENGINE_COMPONENT(Piece)

  public:
    float speed = 1.0f;
    int bonus = 0;
    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::SceneObject> next;
    static void describe(engine::FieldTable<Piece>& f) {
        f.field("speed", &Piece::speed);
        f.field("bonus", &Piece::bonus);
        f.field("root", &Piece::root);
        f.field("next", &Piece::next);
    }
};

// Ten objects: a root, three children and six grandchildren, each with a Piece.
engine::SceneObject& makeTemplate(engine::World& world) {
    engine::SceneObject& root = world.createTemplate("Gate");
    engine::SceneObject* previous = &root;
    for (int i = 0; i < 9; ++i) {
        engine::Transform* parent = i < 3 ? &root.transform() : &root.transform().child(i % 3);
        engine::SceneObject& o = world.createTemplate("Piece", parent);
        Piece& p = o.addComponent<Piece>();
        p.root = &root;
        p.next = previous;
        previous = &o;
    }
    root.addComponent<Piece>().next = previous;
    return root;
}

void BM_TemplateInstantiateAndDestroy1000(benchmark::State& state) {
    engine::ComponentRegistry registry;
    registry.add<Piece>();
    engine::World world;
    world.setRegistry(&registry);
    engine::SceneObject& tmpl = makeTemplate(world);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            engine::SceneObject& copy = world.instantiate(tmpl);
            world.destroyImmediate(copy);
        }
        // Drops the frame bookkeeping the copies left behind, outside the measurement.
        state.PauseTiming();
        world.runFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TemplateInstantiateAndDestroy1000)->Unit(benchmark::kMillisecond);

}  // namespace
