/*
 * Casts rays at unit boxes and checks which one is hit, how far off and at what point. Rays meet
 * colliders in the pose of the last step or sync, so a transform written later counts only after
 * syncTransforms or a step. A zero direction gives no hit and a log line.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/PhysicsScene.h"

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using physics_test::Carrier;
using physics_test::PhysicsScene;

TEST(PhysicsRaycast, FindsTheNearestBoxTriggersIncluded) {
    PhysicsScene s;
    s.box("Far", {0, 0, 5});
    s.box("Near", {0, 0, 3}, Vec3::one(), true);
    SceneObject& tilted = s.box("Tilted", {1.2f, 0, 1});
    tilted.transform().setRotation(Quat::angleAxis(45, Vec3::up()));
    // The rotation was written after the box was made and no step runs here, so without this the
    // rays would meet Tilted unrotated.
    s.physics().syncTransforms();
    struct Case {
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        const char* hit;  // null: none
        float distance;
    };
    // Tilted's corner lies 0.7071 from its centre. The ray passes 0.5 off centre in z, so it meets
    // the face at x = 1.2 - (0.7071 - 0.5) = 0.9929, which is 0.6929 from x = 0.3; the bounds
    // would give 0.1929.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 10, "Near", 2.5f},
        {{0, 0, 0}, {0, 0, 2}, 2, nullptr, 0},                // too short
        {{0, 0, 0}, {0, 0, -1}, 10, nullptr, 0},              // away from everything
        {{0, 0, 3}, {0, 0, 1}, 10, "Far", 1.5f},              // starts inside Near
        {{0, 0.6f, 0}, {0, 0, 1}, 10, nullptr, 0},            // passes over both
        {{0.3f, 0, 1.5f}, {1, 0, 0}, 10, "Tilted", 0.6929f},  // the true box, not its bounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit ? c.hit : "no hit");
        auto hit = s.physics().raycast(c.origin, c.direction, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.hit != nullptr);
        if (hit) {
            EXPECT_EQ(hit->object->name(), c.hit);
            EXPECT_EQ(&hit->collider->object(), hit->object);
            EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
            Vec3 expected = c.origin + c.direction.normalized() * c.distance;
            EXPECT_NEAR(distance(hit->point, expected), 0.0f, 1e-3f);
        }
    }
}

TEST(PhysicsRaycast, SeesCollidersAsOfTheLastStep) {
    PhysicsScene s;
    SceneObject& box = s.box("Box", {0, 0, 3});
    box.transform().setPosition({0, 0, 6});
    // Still the old front face, 3 - 0.5 = 2.5; once steps have run it is 6 - 0.5 = 5.5.
    EXPECT_NEAR(s.physics().raycast({0, 0, 0}, {0, 0, 1}, 10)->distance, 2.5f, 1e-4f);
    s.run(2);
    EXPECT_NEAR(s.physics().raycast({0, 0, 0}, {0, 0, 1}, 10)->distance, 5.5f, 1e-4f);
}

TEST(PhysicsRaycast, RefusesAZeroDirection) {
    PhysicsScene s;
    s.box("Box", {0, 0, 0});
    EXPECT_FALSE(s.physics().raycast({0, 0, -3}, {0, 0, 0}, 10));
    EXPECT_TRUE(s.world.log().contains("raycast needs a non-zero direction"));
}
