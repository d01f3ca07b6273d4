// When the rigid-body simulation runs: only while a dynamic body is awake, and the
// poses of colliders that did not move are not read again.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsScene.h"

using engine::PhysicsBody;
using engine::SceneObject;
using engine::Vec3;
using physics_test::Carrier;
using physics_test::PhysicsScene;

namespace {

// A dynamic unit box with gravity at `position`.
PhysicsBody& dropBox(PhysicsScene& s, Vec3 position) {
    SceneObject& o = s.world.createObject("Debris");
    o.transform().setPosition(position);
    auto& body = o.addComponent<PhysicsBody>();
    o.addComponent<engine::BoxCollider>();
    return body;
}

// The rigid-body steps run over `frames` frames.
uint64_t rigidStepsOver(PhysicsScene& s, int frames) {
    // The count runs on from the scene's start, so only the difference tells what these frames
    // did.
    uint64_t before = s.physics().rigidStepCount();
    s.run(frames);
    return s.physics().rigidStepCount() - before;
}

}  // namespace

TEST(PhysicsRigidStep, ALevelOfTriggersAndFixedBoxesNeverStepsIt) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& mover = s.box("Mover", {0, 0, 0}, Vec3::one(), true, Carrier::Kinematic);
    // The mover is written before each frame and overlaps the floor all the way, z = 0 to 2.9, yet
    // a kinematic trigger is no dynamic body and must not start the simulation.
    for (int i = 0; i < 30; ++i) {
        mover.transform().setPosition({0, 0, static_cast<float>(i) * 0.1f});
        s.run(1);
    }
    EXPECT_EQ(s.physics().rigidStepCount(), 0u);
}

TEST(PhysicsRigidStep, FallingDebrisWakesItAndItRestsOnceTheDebrisSleeps) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    s.run(5);
    // Shows that the floor alone steps nothing, so the count that follows is the debris's doing.
    ASSERT_EQ(s.physics().rigidStepCount(), 0u);
    PhysicsBody& body = dropBox(s, {0, 3, 0});
    EXPECT_GT(rigidStepsOver(s, 30), 0u) << "the first debris falling wakes it";
    s.run(300);  // lands, then lies still for Bullet's two seconds
    // The floor's top is at y = 0, so a unit box at rest has its centre at 0.5.
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(rigidStepsOver(s, 30), 0u) << "every dynamic body sleeps";
}

// Each case puts a fresh body to sleep, makes one write and expects steps again. A write that
// failed to wake the body would be lost, since nothing else in the scene starts the simulation.
TEST(PhysicsRigidStep, ASleepingBodyWakesOnEveryKindOfWrite) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*write)(PhysicsBody&);
    };
    const Case cases[] = {
        {"velocity",
         [](PhysicsBody& b) {
             b.setVelocity({0, 5, 0});
         }},
        {"force",
         [](PhysicsBody& b) {
             b.addForce({0, 500, 0});
         }},
        {"impulse",
         [](PhysicsBody& b) {
             b.addForce({0, 5, 0}, engine::ForceMode::Impulse);
         }},
        {"teleport",
         [](PhysicsBody& b) {
             b.transform().setPosition({0, 3, 0});
         }},
        {"setting", [](PhysicsBody& b) { b.setMass(2.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that no body woken by an earlier write can supply the
        // steps.
        PhysicsScene s;
        s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        PhysicsBody& body = dropBox(s, {0, 1, 0});
        s.run(300);
        // Without this a body that never slept would pass the check after the write.
        ASSERT_EQ(rigidStepsOver(s, 10), 0u);
        c.write(body);
        EXPECT_GT(rigidStepsOver(s, 10), 0u);
    }
}

TEST(PhysicsRigidStep, AMovingSolidWakesTheSleepingBodyItPushes) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    PhysicsBody& body = dropBox(s, {0, 1, 0});
    s.run(300);
    ASSERT_EQ(rigidStepsOver(s, 10), 0u);
    SceneObject& pusher = s.box("Pusher", {-3, 0.5f, 0}, Vec3::one(), false, Carrier::Kinematic);
    // The pusher's centre goes from x = -3 to -0.05. The two unit boxes touch at x = -1, about
    // frame 40, and at the end its front face is at 0.45, so a pushed box must have its centre
    // near 0.95, while one left asleep would still be at 0.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().setPosition({-3.0f + static_cast<float>(i) * 0.05f, 0.5f, 0});
        s.run(1);
    }
    EXPECT_GT(body.transform().position().x, 0.5f) << "pushed along +x";
}

TEST(PhysicsRigidStep, ACollidersPoseIsTakenAgainWhenItsParentMoves) {
    PhysicsScene s;
    SceneObject& parent = s.world.createObject("Parent");
    SceneObject& child = s.box("Child", {0, 0, 0}, Vec3::one(), true, Carrier::Kinematic);
    child.transform().setParent(&parent.transform(), false);
    s.box("Wall", {5, 0, 0});
    // These frames let the child's pose be read at the origin first; the later move then has to
    // replace a pose already taken.
    s.run(3);
    EXPECT_TRUE(s.journal.empty());
    parent.transform().setPosition({5, 0, 0});  // only the parent is written
    s.run(1);
    // Stops the test here if nothing was heard, because front() on an empty journal is undefined.
    ASSERT_FALSE(s.journal.empty());
    EXPECT_EQ(s.journal.front(), "Child.enter:Wall");
}
