/*
 * Checks how transforms combine local and world values through their parents, and what happens to
 * them on reparenting, reordering, deactivation and copying. The Rig tests share a parent that is
 * moved, turned and scaled, with one child, so an error in any of the three shows in the child's
 * world position. The last test covers watching: a watched transform puts itself on a caller's
 * list when it moves, and must be taken off before it can be listed again.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::Quat;
using engine::Vec3;

namespace {
// The tolerance absorbs the rounding that the rotations bring in.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct Rig : ::testing::Test {
    // The world must be declared first and the parent before the child: members are initialised in
    // this order, and each needs the one before it.
    engine::World world;
    engine::Transform& parent = world.createObject("Parent").transform();
    engine::Transform& child = world.createObject("Child", &parent).transform();
    void SetUp() override {
        parent.setLocalPosition({10, 0, 0});
        parent.setLocalEulerAngles({0, 90, 0});
        parent.setLocalScale({2, 2, 2});
        child.setLocalPosition({0, 0, 1});
    }
};
}  // namespace

TEST_F(Rig, WorldPoseComposesThroughTheParentAndFollowsItsChanges) {
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0) and
    // moved by 10 along x.
    expectNear(child.position(), {12, 0, 0});
    parent.setPosition({0, 5, 0});
    expectNear(child.position(), {2, 5, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    expectNear(child.forward(), {1, 0, 0});
    child.setPosition({0, 5, 4});
    // The way back: the offset from the parent is (0, 0, 4), turned back to (-4, 0, 0) and divided
    // by the scale 2.
    expectNear(child.localPosition(), {-2, 0, 0});
}

TEST_F(Rig, ReparentKeepsOrResetsTheWorldPose) {
    engine::Transform& other = world.createObject("Other").transform();
    other.setPosition({0, 0, 100});
    // With true the local values are worked out anew to hold the world pose, which gives the local
    // position (12, 0, -100). With false, below, the local values stay and the world pose follows
    // the new parent.
    child.setParent(&other, true);
    expectNear(child.position(), {12, 0, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    child.setParent(&parent, false);
    child.setParent(&other, false);
    EXPECT_EQ(child.parent(), &other);
    expectNear(child.position(), other.transformPoint(child.localPosition()));
}

TEST_F(Rig, ChildrenBySiblingIndexAndRefusedCycles) {
    engine::Transform& second = world.createObject("Second", &parent).transform();
    EXPECT_EQ(&parent.child(1), &second);
    // Moving the second child to the front pushes the first from index 0 to 1.
    second.setSiblingIndex(0);
    EXPECT_EQ(&parent.child(0), &second);
    EXPECT_EQ(child.siblingIndex(), 1);
    EXPECT_EQ(parent.find("Child"), &child);
    world.log().setStderr(false);
    parent.setParent(&child);
    EXPECT_EQ(parent.parent(), nullptr) << "an object cannot move under its own child";
}

TEST_F(Rig, DeactivatedParentHidesTheChildFromTheHierarchy) {
    parent.object().setActive(false);
    EXPECT_FALSE(child.object().activeInHierarchy());
    // The child's own flag was never cleared, so as a root it is active again.
    child.setParent(nullptr);
    EXPECT_TRUE(child.object().activeInHierarchy());
}

TEST(TemplateCopy, PlacedRootCopyHasAFreshWorldPose) {
    engine::World world;
    engine::SceneObject& tmpl = world.createTemplate("Track");
    world.createTemplate("Marker", &tmpl.transform()).transform().setLocalPosition({0, 0, 2});
    tmpl.transform().position();  // caches the template's own pose
    engine::SceneObject& copy = world.instantiate(tmpl, {5, 0, 0}, Quat::fromEuler({0, 90, 0}));
    // The point (0, 0, 1) turns to (1, 0, 0) and moves by 5 to x = 6. The marker at (0, 0, 2)
    // lands at 7 in the same way. A pose carried over from the template would leave both on the z
    // axis.
    expectNear(copy.transform().transformPoint({0, 0, 1}), {6, 0, 0});
    expectNear(copy.transform().child(0).position(), {7, 0, 0});
}

TEST(WatchedMoves, AWatchedTransformListsEachMoveOnceUntilTakenOff) {
    engine::World world;
    engine::Transform& parent = world.createObject("Parent").transform();
    engine::Transform& a = world.createObject("A", &parent).transform();
    engine::Transform& b = world.createObject("B").transform();
    std::vector<engine::Transform*> moved;
    moved.reserve(2);
    a.watch(&moved, 7);
    b.watch(&moved, 8);
    parent.setPosition({1, 0, 0});  // an ancestor's move moves the child
    // The second move of a, which must not list it again.
    a.setLocalPosition({0, 1, 0});
    b.setPosition({2, 0, 0});
    EXPECT_EQ(moved, (std::vector<engine::Transform*>{&a, &b})) << "each listed once";
    a.watch(nullptr, 0);
    EXPECT_EQ(moved, (std::vector<engine::Transform*>{&b})) << "unwatched: off the list";
    EXPECT_EQ(a.watchMark(), 0u);
    for (engine::Transform* t : moved) {
        // Clearing the vector alone is not enough: each transform has to learn that it is off the
        // list, or it would not report its next move.
        t->takeOffMovedList();
    }
    moved.clear();
    // b's pose was never read: taken off, it must still list its next move.
    b.setPosition({3, 0, 0});
    a.setPosition({5, 0, 0});
    EXPECT_EQ(moved, (std::vector<engine::Transform*>{&b}));
    EXPECT_EQ(b.watchMark(), 8u);
    expectNear(b.position(), {3, 0, 0});
}
