// SkinnedMeshRenderer: draws a mesh deformed by blend-shape weights (a hand closing
// its fingers) and then by bone objects (a strap bending behind what carries it).
//
// Weights run from 0 (the mesh as modelled) to 100 (the shape in full); values
// outside are clamped. A weight keeps its value until set again, also across a
// change of mesh for the shapes the new mesh still has.
//
// Design note. Bones are plain scene objects that anything may move (tweens,
// spring bones, game code). Nothing is cached between frames: the palette is read
// from the bones' poses when asked, which the renderer does at the end of the
// frame, and the GPU blends each vertex by its four weights (linear blend
// skinning). skinnedPositions does the same on the CPU and is the reference the
// GPU's picture is held to. A bone's palette entry maps mesh space into this
// object's local space, so the renderer keeps its usual model matrix; a bone
// scaled to 0 pulls the vertices weighted to it (and its whole subtree) onto its
// origin. The queries settle the mesh's skin first (see Mesh).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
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
    // Most bones one mesh deforms by; later bones are drawn where their bind pose put them.
    static constexpr int kMaxBones = 32;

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
    // Moves on whenever a blend-shape weight actually changes, so the renderer uploads again.
    int weightsRevision() const { return weightsRevision_; }

    // True when the mesh has a skin and bones are set: the mesh is drawn deformed by them.
    bool skinsWithBones() const;
    // Fills `out` with one matrix per bone of the mesh, mapping mesh space to this
    // object's local space as the bones are posed now:
    // inverse(this object's world) * bone's world * bind pose. A missing bone, or one
    // past kMaxBones, gives the identity (logged once). Empty without a skin.
    void bonePalette(std::vector<Mat4>& out) const;
    // The vertices as drawn, in this object's local space: the blend shapes applied,
    // then the bones (when skinsWithBones).
    std::vector<Vec3> skinnedPositions() const;

    // Fields in files: materials, mesh, rootBone, bones, blendShapeWeights.
    static void describe(FieldTable<SkinnedMeshRenderer>& f) {
        Renderer::describe(f);
        f.field("mesh", &SkinnedMeshRenderer::mesh_);
        f.field("rootBone", &SkinnedMeshRenderer::rootBone_);
        f.field("bones", &SkinnedMeshRenderer::bones_);
        f.field("blendShapeWeights", &SkinnedMeshRenderer::weights_);
    }

  protected:
    // Reports a broken mesh or skin, clamps weights read from files and makes room
    // for a weight per blend shape.
    void onCreate() override;

  private:
    // Most weights kept for a renderer without a mesh.
    static constexpr int kMaxUncheckedShapes = 256;

    // The mesh's positions with the blend-shape weights applied.
    std::vector<Vec3> blendedPositions() const;
    // One error line the first time a bone cannot be posed.
    void reportBone(const std::string& what) const;

    std::shared_ptr<Mesh> mesh_;
    Ref<SceneObject> rootBone_;
    std::vector<Ref<SceneObject>> bones_;
    std::vector<float> weights_;
    int weightsRevision_ = 0;
    mutable bool boneReported_ = false;
};

}  // namespace engine
