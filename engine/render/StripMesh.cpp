/*
 * Builds the strip in two passes: vertex rows from the near end to the far one, then two triangles
 * between each pair of neighbouring rows.
 */
#include "engine/render/StripMesh.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Mesh> StripMesh::build(int bones, float boneLength, float width) {
    // Keeps the division by bones and the index bones - 1 below valid for a count of 0 or less.
    bones = std::max(bones, 1);
    auto mesh = std::make_shared<Mesh>();
    for (int bone = 0; bone < bones; ++bone) {
        mesh->bindPoses.push_back(
            Mat4::pose({0, -static_cast<float>(bone) * boneLength, 0}, Quat{}, Vec3::one()));
    }
    for (int row = 0; row <= bones; ++row) {
        float y = static_cast<float>(row) * boneLength;
        float v = static_cast<float>(row) / static_cast<float>(bones);
        // With 3 bones, row 3 has no bone of its own and takes bone 2.
        int bone = std::min(row, bones - 1);
        for (int side = 0; side < 2; ++side) {
            mesh->positions.push_back({(static_cast<float>(side) - 0.5f) * width, y, 0});
            mesh->normals.push_back({0, 0, -1});
            mesh->uvs.push_back({static_cast<float>(side), v});
            mesh->boneIndices.push_back({bone, 0, 0, 0});
            mesh->boneWeights.push_back({1, 0, 0, 0});
        }
    }
    for (int row = 0; row < bones; ++row) {
        int left = row * 2;
        int right = left + 1;
        int nextLeft = left + 2;
        int nextRight = left + 3;
        // Both triangles wind the same way; row 1 gives (2, 4, 3) and (3, 4, 5).
        mesh->triangles.insert(mesh->triangles.end(),
                               {left, nextLeft, right, right, nextLeft, nextRight});
    }
    return mesh;
}

}  // namespace engine
