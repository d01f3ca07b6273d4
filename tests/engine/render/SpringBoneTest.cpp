#include "engine/render/SpringBone.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::Transform;
using engine::Vec3;

namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A strap hanging two bones down from its root, and a rigid tag (with a pin under
// it) held out to the side and excluded from the spring.
struct Strap : ::testing::Test {
    engine::World world;
    Transform& root = world.createObject("Strap").transform();
    Transform& upper = child("Upper", root, {0, -1, 0});
    Transform& lower = child("Lower", upper, {0, -1, 0});
    Transform& tag = child("Tag", root, {1, 0, 0});
    Transform& pin = child("Pin", tag, {0, 0, 1});

    void SetUp() override {
        auto& spring = root.object().addComponent<engine::SpringBone>();
        spring.excluded = {tag.object()};
        spring.reset();
    }
    Transform& child(const char* name, Transform& parent, Vec3 local) {
        Transform& t = world.createObject(name, &parent).transform();
        t.setLocalPosition(local);
        return t;
    }
};

}  // namespace

TEST_F(Strap, BonesLagBehindAMovingRootAndSettleWhileExcludedOnesStayPosed) {
    for (int frame = 0; frame < 20; ++frame) {
        root.setPosition(root.position() + Vec3{0.05f, 0, 0});
        world.runFrame();
        EXPECT_NEAR(distance(upper.position(), root.position()), 1.0f, 1e-4f)
            << "bone lengths hold";
        EXPECT_NEAR(distance(lower.position(), upper.position()), 1.0f, 1e-4f);
        expectNear(tag.position(), root.position() + Vec3{1, 0, 0}, 1e-5f, "the tag rides along");
        EXPECT_EQ(tag.localPosition(), Vec3(1, 0, 0));
        EXPECT_EQ(pin.localPosition(), Vec3(0, 0, 1)) << "below an excluded bone nothing springs";
    }
    EXPECT_LT(upper.position().x, root.position().x - 0.05f) << "the upper bone trails the root";
    EXPECT_LT(lower.position().x, upper.position().x) << "the lower bone trails further";

    for (int frame = 0; frame < 600; ++frame) {
        world.runFrame();
    }
    expectNear(upper.position(), root.position() + Vec3{0, -1, 0}, 1e-3f, "upper settles");
    expectNear(lower.position(), root.position() + Vec3{0, -2, 0}, 1e-3f, "lower settles");
}
