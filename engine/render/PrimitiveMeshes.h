// PrimitiveMeshes: the built-in shapes mesh renderers draw without a mesh asset,
// built once per world and shared by every renderer that names them.
//
// Sizes: the box is 1 x 1 x 1; the sphere 1 across; the cylinder and the capsule
// 1 across and 2 high (y from -1 to 1); the quad 1 x 1 in the xy plane, facing -z
// (towards a camera looking down the track); the plane 10 x 10 in the xz plane,
// facing up. All are centred on their object.
#pragma once

#include <array>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/System.h"

namespace engine {

class World;

// A built-in shape; in files, its integer value.
enum class PrimitiveShape {
    None = 0,  // no built-in shape (a mesh asset, or nothing)
    Box = 1,
    Sphere = 2,
    Cylinder = 3,
    Capsule = 4,
    Quad = 5,
    Plane = 6,
};

class PrimitiveMeshes final : public System {
  public:
    // Number of PrimitiveShape values, None included.
    static constexpr int kShapeCount = 7;

    // The world's primitive meshes, added on first use.
    static PrimitiveMeshes& of(World& world);
    // The shared mesh of `shape`, built on first use; null for None.
    std::shared_ptr<const Mesh> get(PrimitiveShape shape);
    // A fresh mesh of `shape` (empty for None).
    static std::shared_ptr<Mesh> build(PrimitiveShape shape);

  private:
    std::array<std::shared_ptr<const Mesh>, kShapeCount> built_;
};

}  // namespace engine
