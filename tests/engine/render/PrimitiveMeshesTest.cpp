/*
 * Checks the built-in meshes for size and for the direction their triangles face. Each shape is
 * built directly and its vertices and triangles are measured against a table. A second test covers
 * the per-world store, which builds a shape on demand and gives out the same mesh again.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/World.h"

using engine::PrimitiveMeshes;
using engine::PrimitiveShape;
using engine::Vec3;

namespace {

struct ShapeCase {
    PrimitiveShape shape;
    const char* name;
    Vec3 extent;  // largest |x|, |y|, |z| of any vertex
};

// Cylinder and capsule are two units tall, the quad is flat in z and the plane is flat in y, ten
// units on a side.
const ShapeCase kShapes[] = {
    {PrimitiveShape::Box, "Box", {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Sphere, "Sphere", {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Cylinder, "Cylinder", {0.5f, 1.0f, 0.5f}},
    {PrimitiveShape::Capsule, "Capsule", {0.5f, 1.0f, 0.5f}},
    {PrimitiveShape::Quad, "Quad", {0.5f, 0.5f, 0.0f}},
    {PrimitiveShape::Plane, "Plane", {5.0f, 0.0f, 5.0f}},
};

}  // namespace

TEST(PrimitiveMeshes, EveryShapeHasItsSizeAndFacesWoundOutwards) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        auto mesh = PrimitiveMeshes::build(c.shape);
        ASSERT_EQ(mesh->problem(), "");
        ASSERT_FALSE(mesh->triangles.empty());
        Vec3 extent;
        for (Vec3 p : mesh->positions) {
            extent = {std::max(extent.x, std::abs(p.x)), std::max(extent.y, std::abs(p.y)),
                      std::max(extent.z, std::abs(p.z))};
        }
        EXPECT_NEAR(extent.x, c.extent.x, 1e-5f);
        EXPECT_NEAR(extent.y, c.extent.y, 1e-5f);
        EXPECT_NEAR(extent.z, c.extent.z, 1e-5f);
        int inward = 0;
        // Three indices make one triangle. With a = (0,0,0), b = (1,0,0) and c = (0,1,0) the cross
        // product is (0,0,1), so normals along +z agree with it.
        for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
            int a = mesh->triangles[t], b = mesh->triangles[t + 1], cc = mesh->triangles[t + 2];
            Vec3 face = cross(mesh->positions[b] - mesh->positions[a],
                              mesh->positions[cc] - mesh->positions[a]);
            // The sum is not normalized, since only the sign of the dot product matters.
            Vec3 normals = mesh->normals[a] + mesh->normals[b] + mesh->normals[cc];
            // Zero counts as wrong too, which also catches triangles without area.
            inward += dot(face, normals) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(inward, 0) << "cross(b - a, c - a) must point along the vertex normals";
    }
}

TEST(PrimitiveMeshes, AWorldBuildsEachShapeOnceAndShares) {
    engine::World world;
    auto& meshes = PrimitiveMeshes::of(world);
    EXPECT_EQ(meshes.get(PrimitiveShape::Sphere), meshes.get(PrimitiveShape::Sphere));
    // None is a valid request that yields a null mesh, so callers must check for it.
    EXPECT_EQ(meshes.get(PrimitiveShape::None), nullptr);
    EXPECT_EQ(&PrimitiveMeshes::of(world), &meshes);
}
