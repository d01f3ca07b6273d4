/*
 * Picks the mesh to draw, a set asset before the built-in shape, and checks the asset once on
 * creation.
 */
#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

std::shared_ptr<const Mesh> MeshRenderer::drawnMesh() const {
    if (mesh_) {
        return mesh_;
    }
    return PrimitiveMeshes::of(world()).get(primitive_);
}

void MeshRenderer::onCreate() {
    if (!mesh_) {
        return;
    }
    // A fault is only logged; the mesh stays set, and drawnMesh still returns it.
    if (std::string problem = mesh_->problem(); !problem.empty()) {
        world().log().error("MeshRenderer.mesh '" + mesh_->path() + "': " + problem,
                            object().name());
    }
}

}  // namespace engine
