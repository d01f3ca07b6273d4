/*
 * Deforms a mesh by blend-shape weights and then by bone matrices. On the CPU path,
 * skinnedPositions has skinsWithBones settle the skin, takes the blended positions, and sums them
 * through the matrices from bonePalette. Changed weight values and trimmed weight lists raise
 * weightsRevision_, whether they come from a setter or from the clean-up in onCreate. Bone
 * failures share one flag, so a broken skeleton logs a single line rather than one per bone and
 * frame.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <string>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
Mat4 worldMatrix(const Transform& t) {
    return Mat4::pose(t.position(), t.rotation(), t.lossyScale());
}
}  // namespace

void SkinnedMeshRenderer::setMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // The list is only ever shortened here: five weights on a mesh with three shapes become three,
    // while a mesh with more shapes leaves it short and the missing weights read as 0. A null mesh
    // keeps every weight for the next one.
    if (mesh_ && weights_.size() > mesh_->blendShapes.size()) {
        weights_.resize(mesh_->blendShapes.size());
        ++weightsRevision_;
    }
    if (mesh_ && isActiveAndEnabled()) {
        mesh_->settleSkin(world().log(), object().name());
    }
}

int SkinnedMeshRenderer::blendShapeCount() const {
    return static_cast<int>(mesh_ ? mesh_->blendShapes.size() : weights_.size());
}

float SkinnedMeshRenderer::blendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) {
        return 0.0f;
    }
    return weights_[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::setBlendShapeWeight(int index, float weight) {
    // Without a mesh there is no shape count to check against, so indices 0 to 255 are accepted
    // and setMesh trims the list later.
    int limit = mesh_ ? blendShapeCount() : kMaxUncheckedShapes;
    if (index < 0 || index >= limit) {
        world().log().error("SkinnedMeshRenderer.setBlendShapeWeight: no blend shape " +
                                std::to_string(index) + " (the mesh has " +
                                std::to_string(blendShapeCount()) +
                                "; look indices up with blendShapeIndex)",
                            object().name());
        return;
    }
    auto slot = static_cast<std::size_t>(index);
    // Growing alone does not move the revision, since the added zeros equal what unset weights
    // already read as.
    if (slot >= weights_.size()) {
        weights_.resize(slot + 1, 0.0f);
    }
    float clamped = std::clamp(weight, 0.0f, kFullWeight);
    if (weights_[slot] != clamped) {
        weights_[slot] = clamped;
        ++weightsRevision_;
    }
}

int SkinnedMeshRenderer::blendShapeIndex(std::string_view name) const {
    return mesh_ ? mesh_->blendShapeIndex(name) : -1;
}

bool SkinnedMeshRenderer::skinsWithBones() const {
    if (!mesh_ || bones_.empty()) {
        return false;
    }
    mesh_->settleSkin(world().log(), object().name());
    return mesh_->hasSkin();
}

void SkinnedMeshRenderer::bonePalette(std::vector<Mat4>& out) const {
    out.clear();
    if (!skinsWithBones()) {
        return;
    }
    Mat4 toLocal = worldMatrix(transform()).affineInverse();
    // The list was cleared above, so this fills every entry with a default matrix instead of
    // keeping one from an earlier call. The bones skipped below rely on that.
    out.resize(mesh_->bindPoses.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i >= static_cast<std::size_t>(kMaxBones)) {
            reportBone("bone " + std::to_string(i) + " is past the " + std::to_string(kMaxBones) +
                       " bones a mesh may deform by; it stays in its bind pose");
            continue;
        }
        SceneObject* bone = i < bones_.size() ? bones_[i].get() : nullptr;
        if (bone == nullptr) {
            reportBone("bone " + std::to_string(i) +
                       " has no object (set or destroyed); it stays in its bind pose");
            continue;
        }
        // Applied right to left: mesh to bone space, bone to world, world to this object. With
        // this object at x = 10, a bone at x = 12 and a bind pose that shifts by -2, a vertex at 3
        // goes to 1, 13 and back to 3; moving the bone to 13 gives 4.
        out[i] = toLocal * worldMatrix(bone->transform()) * mesh_->bindPoses[i];
    }
}

// Needs a mesh; skinnedPositions checks for one before calling.
std::vector<Vec3> SkinnedMeshRenderer::blendedPositions() const {
    std::vector<Vec3> out = mesh_->positions;
    std::size_t shapes = std::min(weights_.size(), mesh_->blendShapes.size());
    for (std::size_t s = 0; s < shapes; ++s) {
        const std::vector<Vec3>& deltas = mesh_->blendShapes[s].deltas;
        float share = weights_[s] / kFullWeight;
        // A shape whose delta count differs from the vertex count is skipped, as the loop below
        // indexes both by vertex. Shapes add up: a weight of 50 on a delta of 2 moves the vertex
        // by 1.
        if (share == 0.0f || deltas.size() != out.size()) {
            continue;
        }
        for (std::size_t v = 0; v < out.size(); ++v) {
            out[v] += deltas[v] * share;
        }
    }
    return out;
}

std::vector<Vec3> SkinnedMeshRenderer::skinnedPositions() const {
    if (!mesh_) {
        return {};
    }
    // Asked before the positions are read, because it also settles the mesh's skin.
    bool skinned = skinsWithBones();
    std::vector<Vec3> out = blendedPositions();
    if (!skinned) {
        return out;
    }
    std::vector<Mat4> palette;
    bonePalette(palette);
    for (std::size_t v = 0; v < out.size(); ++v) {
        Vec3 sum;
        for (std::size_t k = 0; k < 4; ++k) {
            float weight = mesh_->boneWeights[v][k];
            auto bone = static_cast<std::size_t>(mesh_->boneIndices[v][k]);
            // An index past the palette adds nothing. The sum is not divided by the total weight,
            // so weights are expected to add up to 1: 0.75 of x = 4 and 0.25 of x = 8 give 5.
            if (weight != 0.0f && bone < palette.size()) {
                sum += palette[bone].transformPoint(out[v]) * weight;
            }
        }
        out[v] = sum;
    }
    return out;
}

void SkinnedMeshRenderer::reportBone(const std::string& what) const {
    if (boneReported_) {
        return;
    }
    boneReported_ = true;
    world().log().error("SkinnedMeshRenderer.bones: " + what, object().name());
}

void SkinnedMeshRenderer::onCreate() {
    // A copied component carries its original's flag, so clearing it lets this one report its own
    // first failure.
    boneReported_ = false;
    auto report = [this](const std::string& what) {
        world().log().error("SkinnedMeshRenderer." + what, object().name());
    };
    if (mesh_) {
        // A broken mesh is reported but kept, and the weights are still checked against it.
        if (std::string problem = mesh_->problem(); !problem.empty()) {
            report("mesh '" + mesh_->path() + "': " + problem);
        }
        mesh_->settleSkin(world().log(), object().name());
        std::size_t shapes = mesh_->blendShapes.size();
        if (weights_.size() > shapes) {
            report("blendShapeWeights: " + std::to_string(weights_.size()) +
                   " weights for a mesh with " + std::to_string(shapes) +
                   " blend shapes; the extra ones are dropped");
            weights_.resize(shapes);
            ++weightsRevision_;
        }
        weights_.reserve(shapes);  // a weight first set in play (a tween) grows nothing
    }
    for (float& w : weights_) {
        // For example, 140 becomes 100 and -5 becomes 0, each with its own error line.
        if (w < 0.0f || w > kFullWeight) {
            report("blendShapeWeights: " + std::to_string(w) + " is outside [0, 100]; clamped");
            w = std::clamp(w, 0.0f, kFullWeight);
            ++weightsRevision_;
        }
    }
}

}  // namespace engine
