// Mesh: triangles to draw, as flat arrays the renderer uploads directly, with
// optional blend shapes (per-vertex offsets that skinned mesh renderers weigh in)
// and an optional skin (per-vertex bones and weights, and one bind pose per bone).
//
// Triangles list three vertex indices each, wound so that cross(b - a, c - a)
// points out of the front face (clockwise seen from the front, in our left-handed
// frame). A mesh file spells the arrays out:
//
//     { "type": "Mesh", "fields": { "positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
//       "triangles": [0, 1, 2], "blendShapes": [{"name": "Curl", "deltas": [...]}],
//       "boneIndices": [[0, 1, 0, 0], ...], "boneWeights": [[0.5, 0.5, 0, 0], ...],
//       "bindPoses": [[16 numbers, column by column], ...] } }
//
// Design note. The asset library reads files without a log, and JSON fields come in
// any order, so the skin is checked against the vertices later: settleSkin runs
// when a skinned mesh renderer first uses the mesh (for a scene, as it loads) and
// again after every markChanged. A skin that disagrees with the vertices is
// dropped there, so the mesh still draws, unskinned; weights that do not sum to 1
// are normalised.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldKind.h"
#include "engine/assets/FieldTable.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Log;

// A named set of vertex offsets, applied in full at weight 100.
struct BlendShape {
    std::string name;          // the name game code looks it up by
    std::vector<Vec3> deltas;  // one offset per vertex
};

class Mesh final : public Asset {
    ENGINE_ASSET(Mesh)

  public:
    std::vector<Vec3> positions;                    // vertex positions
    std::vector<Vec3> normals;                      // one per vertex, or none
    std::vector<Vec2> uvs;                          // texture coordinates, one per vertex, or none
    std::vector<int> triangles;                     // three vertex indices per triangle
    std::vector<BlendShape> blendShapes;            // blend shapes, by index
    std::vector<std::array<int, 4>> boneIndices;    // four bones per vertex (by bind pose), or none
    std::vector<std::array<float, 4>> boneWeights;  // their shares per vertex, summing to 1
    std::vector<Mat4> bindPoses;  // per bone: mesh space to that bone's local space at bind time

    // Index of the blend shape called `name`, or -1.
    int blendShapeIndex(std::string_view name) const;
    // What is inconsistent (array sizes, indices out of range), or empty when drawable.
    std::string problem() const;

    // True when both skin arrays match the vertices and there are bind poses.
    bool hasSkin() const;
    // What is wrong with the skin (sizes, bones past the bind poses, weights that
    // cannot be normalised), or empty; a mesh without a skin has nothing wrong.
    std::string skinProblem() const;
    // Makes the skin safe to deform by, once per revision: a skin with a problem is
    // dropped (the mesh draws unskinned) and weights not summing to 1 are normalised,
    // each with a line on `log` naming the mesh file and the field (and `context`,
    // the object that asked).
    void settleSkin(Log& log, std::string_view context = {});

    // Moves on whenever the arrays were edited at run time, so renderers upload again.
    int revision() const { return revision_; }
    // Call after editing the arrays at run time.
    void markChanged() { ++revision_; }

    // Fields in files: positions, normals, uvs, triangles, blendShapes, boneIndices,
    // boneWeights, bindPoses.
    static void describe(FieldTable<Mesh>& f);

  private:
    // Scales every vertex's weights to sum to 1; returns how many needed it.
    int normaliseWeights();

    int revision_ = 0;
    int settledRevision_ = -1;  // the revision settleSkin last looked at
};

// A blend shape in files: {"name": "Curl", "deltas": [[x, y, z], ...]}.
template <>
struct FieldKind<BlendShape> {
    static constexpr bool kHasRefs = false;
    static void read(BlendShape& out, const nlohmann::json& in, FieldReader& reader);
    static nlohmann::json write(const BlendShape& v, const RefNamer& namer);
};

}  // namespace engine
