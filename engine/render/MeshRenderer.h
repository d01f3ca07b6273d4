// MeshRenderer: draws a built-in shape or a mesh asset with its materials.
//
//     object.addComponent<MeshRenderer>(PrimitiveShape::Box).setSharedMaterial(red);
//
// A mesh asset, when set, wins over the built-in shape.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)

  public:
    MeshRenderer() = default;
    // A renderer of a built-in shape.
    explicit MeshRenderer(PrimitiveShape primitive) : primitive_(primitive) {}

    PrimitiveShape primitive() const { return primitive_; }          // the built-in shape
    void setPrimitive(PrimitiveShape shape) { primitive_ = shape; }  // draws a built-in shape
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }      // the mesh asset, or null
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }  // draws a mesh asset
    // What is drawn: the mesh asset, else the world's shared built-in shape, else null.
    std::shared_ptr<const Mesh> drawnMesh() const;

    // Fields in files: materials, primitive, mesh.
    static void describe(FieldTable<MeshRenderer>& f) {
        Renderer::describe(f);
        f.field("primitive", &MeshRenderer::primitive_);
        f.field("mesh", &MeshRenderer::mesh_);
    }

  protected:
    // Reports a mesh asset that cannot be drawn.
    void onCreate() override;

  private:
    PrimitiveShape primitive_ = PrimitiveShape::None;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
