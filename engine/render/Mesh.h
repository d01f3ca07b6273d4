// Mesh: triangles to draw, as flat arrays the renderer uploads directly, with
// optional blend shapes (per-vertex offsets that skinned mesh renderers weigh in).
//
// Triangles list three vertex indices each, wound so that cross(b - a, c - a)
// points out of the front face (clockwise seen from the front, in our left-handed
// frame). A mesh file spells the arrays out:
//
//     { "type": "Mesh", "fields": { "positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
//       "triangles": [0, 1, 2], "blendShapes": [{"name": "Curl", "deltas": [...]}] } }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldKind.h"
#include "engine/assets/FieldTable.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// A named set of vertex offsets, applied in full at weight 100.
struct BlendShape {
    std::string name;          // the name game code looks it up by
    std::vector<Vec3> deltas;  // one offset per vertex
};

class Mesh final : public Asset {
    ENGINE_ASSET(Mesh)

  public:
    std::vector<Vec3> positions;          // vertex positions
    std::vector<Vec3> normals;            // one per vertex, or none
    std::vector<Vec2> uvs;                // texture coordinates, one per vertex, or none
    std::vector<int> triangles;           // three vertex indices per triangle
    std::vector<BlendShape> blendShapes;  // blend shapes, by index

    // Index of the blend shape called `name`, or -1.
    int blendShapeIndex(std::string_view name) const;
    // What is inconsistent (array sizes, indices out of range), or empty when drawable.
    std::string problem() const;

    // Fields in files: positions, normals, uvs, triangles, blendShapes.
    static void describe(FieldTable<Mesh>& f);
};

// A blend shape in files: {"name": "Curl", "deltas": [[x, y, z], ...]}.
template <>
struct FieldKind<BlendShape> {
    static constexpr bool kHasRefs = false;
    static void read(BlendShape& out, const nlohmann::json& in, FieldReader& reader);
    static nlohmann::json write(const BlendShape& v, const RefNamer& namer);
};

}  // namespace engine
