/*
 * Checks how a PhysicsBody moves under gravity, forces, impulses, collisions and direct changes to
 * its transform. Each test places unit boxes in a fresh PhysicsScene, runs whole frames and
 * compares positions or velocities with values worked out by hand. Frames and physics steps differ
 * in length: 30 frames hold 25 steps, so a frame is 1/60 s and a step 0.02 s, and the frame counts
 * are chosen with that in mind.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsScene.h"

using engine::ForceMode;
using engine::PhysicsBody;
using engine::SceneObject;
using engine::Vec3;
using physics_test::PhysicsScene;

namespace {

// A dynamic unit box at `position`, body added before its collider.
PhysicsBody& dropBox(PhysicsScene& s, Vec3 position) {
    SceneObject& o = s.world.createObject("Body");
    o.transform().setPosition(position);
    auto& body = o.addComponent<PhysicsBody>();
    o.addComponent<engine::BoxCollider>();
    return body;
}

}  // namespace

TEST(PhysicsBodies, ADroppedBodyFallsAndRestsOnTheFloor) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    PhysicsBody& body = dropBox(s, {0, 3, 0});
    s.run(30);
    // Half a second of falling gives about -4.9 and a drop of some 1.2 of the 2.5 units down to
    // the floor, so the box is still in the air.
    EXPECT_LT(body.velocity().y, -3.0f) << "falling under gravity";
    s.run(150);
    // The floor's top is at -0.5 + 0.5 = 0, so a resting unit box has its centre at half its
    // height.
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(body.velocity().length(), 0.05f);
}

TEST(PhysicsBodies, OnlyFreeDynamicBodiesFall) {
    struct Case {
        const char* name;
        void (*setUp)(PhysicsBody&);
        bool falls;
    };
    const Case cases[] = {
        {"default", [](PhysicsBody&) {}, true},
        {"gravity off", [](PhysicsBody& b) { b.setUseGravity(false); }, false},
        {"y frozen",
         [](PhysicsBody& b) {
             b.setFrozenPosition({false, true, false});
         },
         false},
        {"kinematic", [](PhysicsBody& b) { b.setKinematic(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        PhysicsBody& body = dropBox(s, {0, 10, 0});
        c.setUp(body);
        s.run(30);  // 25 steps: half a second of game time
        float drop = 10.0f - body.transform().position().y;
        if (c.falls) {
            // The drop is g * t * t / 2 with t = 0.5, about 1.23; the wide tolerance leaves room
            // for the error of moving in separate steps.
            EXPECT_NEAR(drop, 0.5f * 9.81f * 0.25f, 0.15f);
        } else {
            EXPECT_NEAR(drop, 0.0f, 1e-4f);
        }
    }
}

TEST(PhysicsBodies, ForcesActOverOneStepAndImpulsesAtOnce) {
    struct Case {
        const char* name;
        bool torque;
        ForceMode mode;
        // Only x is compared. The torque row follows from the inertia 1/3: 10 / (1/3) = 30.
        Vec3 expected;  // velocity (or angular velocity) after one step
    };
    // Mass 2; a unit box's inertia is 2 / 6 about each axis.
    const Case cases[] = {
        {"force", false, ForceMode::Force, {10.0f / 2 * 0.02f, 0, 0}},
        {"impulse", false, ForceMode::Impulse, {10.0f / 2, 0, 0}},
        {"torque impulse", true, ForceMode::Impulse, {10.0f * 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        PhysicsBody& body = dropBox(s, {0, 0, 0});
        body.setUseGravity(false);
        body.setMass(2);
        if (c.torque) {
            body.addTorque({10, 0, 0}, c.mode);
        } else {
            body.addForce({10, 0, 0}, c.mode);
        }
        // Two frames last 0.033 s, enough for one step of 0.02 s; the third frame reaches 0.05 s
        // and brings the second step.
        s.run(2);  // one step
        Vec3 v = c.torque ? body.angularVelocity() : body.velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        s.run(1);  // a force is spent after its step
        Vec3 later = c.torque ? body.angularVelocity() : body.velocity();
        EXPECT_NEAR(later.x, v.x, 1e-3f);
    }
}

// Changing a setting rebuilds the body; a push added earlier in the step still acts.
TEST(PhysicsBodies, AForceAddedBeforeASettingChangeStillActs) {
    PhysicsScene s;
    PhysicsBody& body = dropBox(s, {0, 0, 0});
    body.setUseGravity(false);
    body.setMass(2);
    // One frame is shorter than a step, so no step has run yet, and the pushes below wait for the
    // one in the next frame.
    s.run(1);
    body.addForce({10, 0, 0});
    body.addTorque({0, 0, 4});
    body.setUseGravity(true);
    s.run(1);  // one step
    EXPECT_NEAR(body.velocity().x, 10.0f / 2 * 0.02f, 1e-3f);
    EXPECT_NEAR(body.angularVelocity().z, 4.0f * 3 * 0.02f, 1e-3f);
    EXPECT_LT(body.velocity().y, 0.0f);  // and gravity is on
}

TEST(PhysicsBodies, SolidBodiesCollideInsteadOfPassingThrough) {
    PhysicsScene s;
    PhysicsBody& a = dropBox(s, {-3, 0, 0});
    PhysicsBody& b = dropBox(s, {0, 0, 0});
    a.setUseGravity(false);
    b.setUseGravity(false);
    a.setVelocity({5, 0, 0});
    // The facing sides are 2 apart and close at 5 per second, so they meet after 0.4 s of this one
    // second.
    s.run(60);
    EXPECT_GT(b.velocity().x, 1.0f);
    EXPECT_LT(a.velocity().x, 4.0f);
    // Touching unit boxes have centres 1 apart; 0.9 allows a slight overlap.
    EXPECT_LT(a.transform().position().x, b.transform().position().x - 0.9f);
}

TEST(PhysicsBodies, MovingATransformTeleportsItsBody) {
    PhysicsScene s;
    PhysicsBody& body = dropBox(s, {0, 0, 0});
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    s.run(2);
    body.transform().setPosition({20, 0, 0});
    s.run(2);
    EXPECT_GT(body.transform().position().x, 20.0f);
    // Two steps at speed 1 add 0.04 to the new place. The jump itself must not count as speed,
    // hence the velocity check below.
    EXPECT_LT(body.transform().position().x, 20.1f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}
