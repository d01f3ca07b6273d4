#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <string>

#include "engine/scene/World.h"

namespace engine {

void SkinnedMeshRenderer::setMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (mesh_ && weights_.size() > mesh_->blendShapes.size()) {
        weights_.resize(mesh_->blendShapes.size());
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
    if (slot >= weights_.size()) {
        weights_.resize(slot + 1, 0.0f);
    }
    weights_[slot] = std::clamp(weight, 0.0f, kFullWeight);
}

int SkinnedMeshRenderer::blendShapeIndex(std::string_view name) const {
    return mesh_ ? mesh_->blendShapeIndex(name) : -1;
}

void SkinnedMeshRenderer::onCreate() {
    auto report = [this](const std::string& what) {
        world().log().error("SkinnedMeshRenderer." + what, object().name());
    };
    if (mesh_) {
        if (std::string problem = mesh_->problem(); !problem.empty()) {
            report("mesh '" + mesh_->path() + "': " + problem);
        }
        std::size_t shapes = mesh_->blendShapes.size();
        if (weights_.size() > shapes) {
            report("blendShapeWeights: " + std::to_string(weights_.size()) +
                   " weights for a mesh with " + std::to_string(shapes) +
                   " blend shapes; the extra ones are dropped");
            weights_.resize(shapes);
        }
    }
    for (float& w : weights_) {
        if (w < 0.0f || w > kFullWeight) {
            report("blendShapeWeights: " + std::to_string(w) + " is outside [0, 100]; clamped");
            w = std::clamp(w, 0.0f, kFullWeight);
        }
    }
}

}  // namespace engine
