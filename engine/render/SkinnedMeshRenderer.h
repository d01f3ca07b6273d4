// SkinnedMeshRenderer: draws a mesh deformed by a chain of bone objects and by
// blend-shape weights (a hand closing its fingers, a face blinking).
//
// Weights run from 0 (the mesh as modelled) to 100 (the shape in full); values
// outside are clamped. A weight keeps its value until set again, also across a
// change of mesh for the shapes the new mesh still has.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer)

  public:
    // Largest blend-shape weight: the shape in full.
    static constexpr float kFullWeight = 100.0f;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }  // the skinned mesh, or null
    // Draws `mesh`; weights of shapes it lacks are dropped, the others kept.
    void setMesh(std::shared_ptr<Mesh> mesh);
    const Ref<SceneObject>& rootBone() const { return rootBone_; }  // top of the skeleton
    void setRootBone(Ref<SceneObject> bone) { rootBone_ = bone; }   // sets the skeleton's top
    // The bone objects, in the order the mesh's skin refers to them.
    const std::vector<Ref<SceneObject>>& bones() const { return bones_; }
    void setBones(std::vector<Ref<SceneObject>> bones) { bones_ = std::move(bones); }  // sets bones

    // Number of blend shapes: the mesh's, or the weights set so far without a mesh.
    int blendShapeCount() const;
    // The weight of blend shape `index` (0 when never set or out of range).
    float blendShapeWeight(int index) const;
    // Sets the weight of blend shape `index`, clamped to [0, 100]; an index the mesh
    // does not have is refused with an error line.
    void setBlendShapeWeight(int index, float weight);
    // Index of the mesh's blend shape called `name`, or -1.
    int blendShapeIndex(std::string_view name) const;
    // Every weight by index, as the renderer applies them.
    const std::vector<float>& blendShapeWeights() const { return weights_; }

    // Fields in files: materials, mesh, rootBone, bones, blendShapeWeights.
    static void describe(FieldTable<SkinnedMeshRenderer>& f) {
        Renderer::describe(f);
        f.field("mesh", &SkinnedMeshRenderer::mesh_);
        f.field("rootBone", &SkinnedMeshRenderer::rootBone_);
        f.field("bones", &SkinnedMeshRenderer::bones_);
        f.field("blendShapeWeights", &SkinnedMeshRenderer::weights_);
    }

  protected:
    // Reports a broken mesh and clamps weights read from files.
    void onCreate() override;

  private:
    // Most weights kept for a renderer without a mesh.
    static constexpr int kMaxUncheckedShapes = 256;

    std::shared_ptr<Mesh> mesh_;
    Ref<SceneObject> rootBone_;
    std::vector<Ref<SceneObject>> bones_;
    std::vector<float> weights_;
};

}  // namespace engine
