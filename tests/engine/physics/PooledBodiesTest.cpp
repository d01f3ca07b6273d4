// Pooled objects leave play (deactivated) and come back many times; their slots
// keep the Bullet objects they had, which must start over as new ones would.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/physics/PhysicsScene.h"

using engine::BoxCollider;
using engine::PhysicsBody;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using physics_test::PhysicsScene;

namespace {

// A dynamic box (a solid collider and a trigger on it) at `position`, turned a
// little so that it tumbles when it lands.
SceneObject& debris(PhysicsScene& s, Vec3 position) {
    SceneObject& o = s.world.createObject("Debris");
    o.transform().setPosition(position);
    o.transform().setRotation(Quat::fromEuler({20, 0, 35}));
    o.addComponent<PhysicsBody>();
    o.addComponent<BoxCollider>().setSize({1, 0.5f, 2});
    auto& sensor = o.addComponent<BoxCollider>();
    sensor.setTrigger(true);
    sensor.setSize({3, 3, 3});
    return o;
}

// Where `o` stands after each of `frames` frames.
std::vector<Vec3> pathOf(PhysicsScene& s, SceneObject& o, int frames) {
    std::vector<Vec3> path;
    for (int i = 0; i < frames; ++i) {
        s.run(1);
        path.push_back(o.transform().position());
    }
    return path;
}

}  // namespace

TEST(PhysicsPooledBodies, AnObjectPutBackInPlayMovesExactlyAsANewOne) {
    const Vec3 start{0.3f, 4, -0.2f};
    PhysicsScene pooled;
    pooled.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& o = debris(pooled, start);
    pooled.run(700);  // lands, tumbles and falls asleep
    o.setActive(false);
    pooled.run(5);
    o.transform().setPosition(start);
    o.transform().setRotation(Quat::fromEuler({20, 0, 35}));
    o.getComponent<PhysicsBody>()->setVelocity({});
    o.getComponent<PhysicsBody>()->setAngularVelocity({});
    o.setActive(true);

    PhysicsScene fresh;
    fresh.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    fresh.run(705);
    SceneObject& n = debris(fresh, start);

    std::vector<Vec3> expected = pathOf(fresh, n, 200);
    EXPECT_EQ(pathOf(pooled, o, 200), expected);
    EXPECT_GT(expected.back().y, 0.2f) << "it fell onto the floor";
    EXPECT_LT(expected.back().y, 1.2f) << "it fell onto the floor";
}

TEST(PhysicsPooledBodies, SizesChangedOutOfPlayTakeEffectWhenPutBack) {
    struct Case {
        const char* name;
        bool resizeFloor;  // else the falling box
        Vec3 size;
        float restsAt;  // the box's height once it lies on the floor
    };
    const Case cases[] = {
        {"floor taller", true, {10, 3, 10}, 1.5f},
        {"floor as it was", true, {10, 1, 10}, 0.5f},
        {"box taller", false, {1, 3, 1}, 1.5f},
        {"box as it was", false, {1, 1, 1}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& floor = s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        SceneObject& box = s.world.createObject("Box");
        box.transform().setPosition({0, 3, 0});
        box.addComponent<PhysicsBody>();
        box.addComponent<BoxCollider>();
        s.run(200);
        ASSERT_NEAR(box.transform().position().y, 0.5f, 0.05f);
        SceneObject& changed = c.resizeFloor ? floor : box;
        changed.setActive(false);
        s.run(2);
        changed.getComponent<BoxCollider>()->setSize(c.size);
        box.transform().setPosition({0, 4, 0});
        changed.setActive(true);
        s.run(300);
        EXPECT_NEAR(box.transform().position().y, c.restsAt, 0.05f);
    }
}
