/*
 * Checks that a pose built from offset, rotation and scale moves points and vectors as expected,
 * and that its inverse undoes it.
 */
#include "engine/math/Mat4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Mat4, PoseMovesPointsAsTheTransformDoes) {
    const Quat turn = Quat::fromEuler({0, 90, 0});
    const Mat4 pose = Mat4::pose({1, 2, 3}, turn, {2, 2, 2});
    // Scale 2, then +z turns to +x, then the offset.
    ExpectNear(pose.transformPoint({0, 0, 1}), {3, 2, 3});
    // A vector takes the scale and the turn but not the offset.
    ExpectNear(pose.transformVector({0, 0, 1}), {2, 0, 0});
}

TEST(Mat4, AffineInverseUndoesAPose) {
    const Mat4 pose = Mat4::pose({4, -1, 7}, Quat::fromEuler({30, 45, 10}), {1, 2, 0.5f});
    const Vec3 p{0.3f, -2, 5};
    ExpectNear(pose.affineInverse().transformPoint(pose.transformPoint(p)), p);
    ExpectNear((pose.affineInverse() * pose).transformPoint(p), p);
}

TEST(Mat4, ASingularMatrixInvertsToTheIdentity) {
    const Mat4 flat = Mat4::pose({1, 1, 1}, Quat::identity(), {0, 0, 0});
    ExpectNear(flat.affineInverse().transformPoint({5, 6, 7}), {5, 6, 7});
}

}  // namespace
}  // namespace engine
