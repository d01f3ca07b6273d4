/*
 * Builds a strip of three bones and checks that its rows, skin weights, bind poses and triangle
 * winding agree with each other.
 */
#include "engine/render/StripMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using engine::Mesh;
using engine::Vec3;

TEST(StripMesh, RowsSitOnTheirBonesAndTheStripFacesTheCamera) {
    std::shared_ptr<Mesh> strip = engine::StripMesh::build(3, 0.5f, 0.2f);
    ASSERT_TRUE(strip->problem().empty()) << strip->problem();
    ASSERT_TRUE(strip->skinProblem().empty()) << strip->skinProblem();
    ASSERT_TRUE(strip->hasSkin());
    ASSERT_EQ(strip->positions.size(), 8u) << "four rows of two";
    ASSERT_EQ(strip->bindPoses.size(), 3u);
    for (std::size_t v = 0; v < strip->positions.size(); ++v) {
        int row = static_cast<int>(v / 2);
        int bone = strip->boneIndices[v][0];
        // Three bones make four rows, and the last row shares bone 2: vertices 6 and 7 give row 3,
        // which is cut to 2.
        EXPECT_EQ(bone, std::min(row, 2)) << "vertex " << v;
        EXPECT_EQ(strip->boneWeights[v][0], 1.0f);
        // The bind pose takes the vertex into its bone's space, where the end row has to show the
        // bone length of 0.5.
        Vec3 inBone =
            strip->bindPoses[static_cast<std::size_t>(bone)].transformPoint(strip->positions[v]);
        EXPECT_NEAR(inBone.y, row == 3 ? 0.5f : 0.0f, 1e-6f)
            << "vertex " << v << " lies on its bone's origin (the end row one bone further)";
    }
    for (std::size_t t = 0; t < strip->triangles.size(); t += 3) {
        Vec3 a = strip->positions[static_cast<std::size_t>(strip->triangles[t])];
        Vec3 b = strip->positions[static_cast<std::size_t>(strip->triangles[t + 1])];
        Vec3 c = strip->positions[static_cast<std::size_t>(strip->triangles[t + 2])];
        // The sign of z follows the winding order, so a triangle with two corners swapped would
        // come out positive.
        EXPECT_LT(cross(b - a, c - a).z, 0.0f) << "triangle " << t / 3 << " faces -z";
    }
}
