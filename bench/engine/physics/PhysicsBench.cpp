// Contact detection and dispatch, Bullet's own collision detection on the same
// scene, pooled objects leaving play and coming back, and the merge board's grid
// of ray casts.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

using engine::Vec3;

constexpr int kMovers = 2000;
constexpr int kFixed = 500;
constexpr float kArea = 100.0f;  // movers and fixed boxes share a kArea x kArea floor
constexpr float kStep = 0.02f;

// Counts the contact reports its object hears.
class ContactCounter : public engine::Component {
    ENGINE_COMPONENT(ContactCounter)

  public:
    static inline long long reports = 0;

  protected:
    void onContactEnter(engine::Collider&) override { ++reports; }
    void onContactStay(engine::Collider&) override { ++reports; }
    void onContactExit(engine::Collider&) override { ++reports; }
};

// The scene both contact benchmarks run: where every box starts and how movers move.
struct CrowdLayout {
    std::vector<Vec3> fixed;
    std::vector<Vec3> movers;
    std::vector<Vec3> velocities;  // 2 to 8 units per second across the floor

    CrowdLayout() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> spot(0.0f, kArea);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        std::uniform_real_distribution<float> speed(2.0f, 8.0f);
        for (int i = 0; i < kFixed; ++i) {
            fixed.push_back({spot(rng), 0.0f, spot(rng)});
        }
        for (int i = 0; i < kMovers; ++i) {
            movers.push_back({spot(rng), 0.0f, spot(rng)});
            float a = angle(rng);
            velocities.push_back(Vec3{std::cos(a), 0.0f, std::sin(a)} * speed(rng));
        }
    }

    // Moves mover `i` one step on from `p`, wrapping at the floor's edges.
    Vec3 advance(int i, Vec3 p) const {
        p += velocities[static_cast<std::size_t>(i)] * kStep;
        p.x = p.x < 0.0f ? p.x + kArea : (p.x > kArea ? p.x - kArea : p.x);
        p.z = p.z < 0.0f ? p.z + kArea : (p.z > kArea ? p.z - kArea : p.z);
        return p;
    }
};

// Target: 2,000 moving kinematic triggers among 500 fixed boxes, contact detection
// and dispatch under 1 ms a physics step (moving the transforms included).
void BM_PhysicsContactStep(benchmark::State& state) {
    CrowdLayout layout;
    engine::World world;
    auto& physics = engine::PhysicsSystem::of(world);
    for (Vec3 p : layout.fixed) {
        engine::SceneObject& o = world.createObject("Fixed");
        o.transform().setPosition(p);
        o.addComponent<engine::BoxCollider>();
        o.addComponent<ContactCounter>();
    }
    std::vector<engine::Transform*> movers;
    for (Vec3 p : layout.movers) {
        engine::SceneObject& o = world.createObject("Mover");
        o.transform().setPosition(p);
        auto& collider = o.addComponent<engine::BoxCollider>();
        collider.setSize({0.5f, 0.5f, 0.5f});
        collider.setTrigger(true);
        o.addComponent<engine::PhysicsBody>().setKinematic(true);
        o.addComponent<ContactCounter>();
        movers.push_back(&o.transform());
    }
    auto step = [&] {
        for (int i = 0; i < kMovers; ++i) {
            engine::Transform& t = *movers[static_cast<std::size_t>(i)];
            t.setPosition(layout.advance(i, t.position()));
        }
        physics.onPhysicsStep(world, kStep);
    };
    for (int i = 0; i < 50; ++i) {
        step();  // warm up: caches, pair lists and scratch buffers reach their size
    }
    ContactCounter::reports = 0;
    std::size_t allocations = bench::allocationCount();
    for (auto _ : state) {
        step();
    }
    // Counted before the counters are set: setting one allocates.
    allocations = bench::allocationCount() - allocations;
    auto steps = static_cast<double>(state.iterations());
    state.counters["reports_per_step"] = static_cast<double>(ContactCounter::reports) / steps;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}
BENCHMARK(BM_PhysicsContactStep)->Unit(benchmark::kMicrosecond);

// Bullet's collision detection alone on the same scene (moving the objects, bounds,
// broadphase and box-box narrowphase), to set the contact step against. Its
// broadphase is tuned as the physics system tunes its own (velocity prediction 2),
// so that the difference is the contact bookkeeping.
void BM_PhysicsBulletCollisionAlone(benchmark::State& state) {
    CrowdLayout layout;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    broadphase.setVelocityPrediction(2.0f);
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    world.setForceUpdateAllAabbs(false);  // only the movers' bounds change
    btBoxShape fixedShape(btVector3(0.5f, 0.5f, 0.5f));
    btBoxShape moverShape(btVector3(0.25f, 0.25f, 0.25f));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto add = [&](Vec3 p, btBoxShape& shape, int group, int mask) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        if (group == 2) {
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->forceActivationState(ISLAND_SLEEPING);
        }
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addCollisionObject(o.get(), group, mask);
        objects.push_back(std::move(o));
    };
    // Fixed boxes pair with movers only, as in the contact step.
    for (Vec3 p : layout.fixed) {
        add(p, fixedShape, 2, 1);
    }
    std::vector<Vec3> positions = layout.movers;
    for (Vec3 p : positions) {
        add(p, moverShape, 1, 3);
    }
    auto step = [&] {
        for (int i = 0; i < kMovers; ++i) {
            Vec3& p = positions[static_cast<std::size_t>(i)];
            p = layout.advance(i, p);
            objects[static_cast<std::size_t>(kFixed + i)]->getWorldTransform().setOrigin(
                btVector3(p.x, p.y, p.z));
        }
        world.performDiscreteCollisionDetection();
    };
    for (int i = 0; i < 50; ++i) {
        step();
    }
    for (auto _ : state) {
        step();
    }
    int touching = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
    }
    state.counters["touching_pairs"] = touching;
    for (auto& o : objects) {
        world.removeCollisionObject(o.get());
    }
}
BENCHMARK(BM_PhysicsBulletCollisionAlone)->Unit(benchmark::kMicrosecond);

// Bullet's broadphase and pair cache alone on the same scene: the part of Bullet
// the contact step stands on. The same tree (velocity prediction 2), the same
// filter groups (fixed boxes pair with movers only), the same swept bounds (the box
// now and where it stood at the last step) set for the movers only, then the pair
// search. What the contact step adds on top is the transforms, the exact box test
// of each proposed pair and the enter, stay and exit bookkeeping and dispatch.
void BM_PhysicsBroadphaseAlone(benchmark::State& state) {
    CrowdLayout layout;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    broadphase.setVelocityPrediction(2.0f);
    constexpr int kMoverGroup = 2;  // a trigger with a body
    constexpr int kFixedGroup = 4;  // a solid without a body
    auto bt = [](Vec3 v) { return btVector3(v.x, v.y, v.z); };
    const Vec3 fixedHalf{0.5f, 0.5f, 0.5f};
    const Vec3 moverHalf{0.25f, 0.25f, 0.25f};
    for (std::size_t i = 0; i < layout.fixed.size(); ++i) {
        Vec3 p = layout.fixed[i];
        broadphase.createProxy(bt(p - fixedHalf), bt(p + fixedHalf), BOX_SHAPE_PROXYTYPE,
                               reinterpret_cast<void*>(i + 1), kFixedGroup, kMoverGroup,
                               &dispatcher);
    }
    std::vector<Vec3> positions = layout.movers;
    std::vector<btBroadphaseProxy*> proxies;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vec3 p = positions[i];
        proxies.push_back(
            broadphase.createProxy(bt(p - moverHalf), bt(p + moverHalf), BOX_SHAPE_PROXYTYPE,
                                   reinterpret_cast<void*>(kFixed + i + 1), kMoverGroup,
                                   kMoverGroup | kFixedGroup, &dispatcher));
    }
    auto step = [&] {
        for (int i = 0; i < kMovers; ++i) {
            Vec3& p = positions[static_cast<std::size_t>(i)];
            Vec3 from = p;
            p = layout.advance(i, p);
            if ((p - from).sqrLength() >
                engine::PhysicsSystem::kMaxSweep * engine::PhysicsSystem::kMaxSweep) {
                from = p;  // wrapped at the floor's edge: a jump, not a motion
            }
            Vec3 lo{std::min(p.x, from.x), std::min(p.y, from.y), std::min(p.z, from.z)};
            Vec3 hi{std::max(p.x, from.x), std::max(p.y, from.y), std::max(p.z, from.z)};
            broadphase.setAabb(proxies[static_cast<std::size_t>(i)], bt(lo - moverHalf),
                               bt(hi + moverHalf), &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
        benchmark::DoNotOptimize(broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    };
    for (int i = 0; i < 50; ++i) {
        step();
    }
    for (auto _ : state) {
        step();
    }
    state.counters["proposed_pairs"] =
        broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}
BENCHMARK(BM_PhysicsBroadphaseAlone)->Unit(benchmark::kMicrosecond);

// Target: pooled objects leaving play and coming back make no heap allocation once
// their slots have been used. 300 objects: a dynamic body with a solid box and a
// trigger, a kinematic trigger, and a fixed solid box, in turn; each cycle disables
// the physics components of one half and enables those of the other, then steps.
void BM_PhysicsPooledObjectsBackInPlay(benchmark::State& state) {
    engine::World world;
    auto& physics = engine::PhysicsSystem::of(world);
    world.createObject("Floor").addComponent<engine::BoxCollider>().setSize({100, 1, 100});
    std::vector<engine::SceneObject*> pooled;
    for (int i = 0; i < 300; ++i) {
        engine::SceneObject& o = world.createObject("Pooled");
        o.transform().setPosition(
            {static_cast<float>(i % 20) * 2.0f - 20.0f, 3.0f, static_cast<float>(i / 20) * 2.0f});
        if (i % 3 != 2) {
            o.addComponent<engine::PhysicsBody>().setKinematic(i % 3 == 1);
        }
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setTrigger(i % 3 == 1);
        if (i % 3 == 0) {
            o.addComponent<engine::BoxCollider>().setTrigger(true);
        }
        o.addComponent<ContactCounter>();
        pooled.push_back(&o);
    }
    int cycle = 0;
    auto swap = [&] {
        for (std::size_t i = 0; i < pooled.size(); ++i) {
            bool inPlay = (i + static_cast<std::size_t>(cycle)) % 2 == 0;
            for (const auto& c : pooled[i]->components()) {
                if (dynamic_cast<ContactCounter*>(c.get()) == nullptr) {
                    c->setEnabled(inPlay);
                }
            }
        }
        ++cycle;
        physics.onPhysicsStep(world, kStep);
    };
    for (int i = 0; i < 4; ++i) {
        swap();  // every slot used once
    }
    std::size_t allocations = bench::allocationCount();
    for (auto _ : state) {
        swap();
    }
    allocations = bench::allocationCount() - allocations;
    state.counters["allocs_per_cycle"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsPooledObjectsBackInPlay)->Unit(benchmark::kMicrosecond);

// Target: the merge board's 136 rays (8 x 17 cells, cast down) against 100 colliders
// under 50 microseconds.
void BM_PhysicsRayGrid136(benchmark::State& state) {
    engine::World world;
    auto& physics = engine::PhysicsSystem::of(world);
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject& o = world.createObject("Piece");
        o.transform().setPosition(
            {static_cast<float>(i % 10) * 0.9f, 0.0f, static_cast<float>(i / 10) * 1.6f});
        auto& collider = o.addComponent<engine::BoxCollider>();
        collider.setSize({0.6f, 0.6f, 0.6f});
        collider.setTrigger(i % 3 == 0);
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int row = 0; row < 17; ++row) {
            for (int col = 0; col < 8; ++col) {
                Vec3 origin{static_cast<float>(col) * 1.1f, 5.0f, static_cast<float>(row) * 0.9f};
                hits += physics.raycast(origin, {0, -1, 0}, 20.0f) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits_per_grid"] = hits;
}
BENCHMARK(BM_PhysicsRayGrid136)->Unit(benchmark::kMicrosecond);

}  // namespace
