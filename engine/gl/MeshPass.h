// MeshPass: draws the drawn mesh and skinned mesh renderers of the render list,
// every material slot, with their outlines.
//
// Design note. Lighting is one fixed directional light with flat facet normals
// taken from screen-space derivatives, so meshes need no normals. Mesh renderers
// that share an upload and lighting, with first materials that differ at most in
// opaque colour and no rim, are drawn in one instanced call, before the rest
// (opaque, so the order does not show); every other slot draws on its own, in the
// render list's order. A skinned mesh renderer with bones draws through the
// skinned variant of the shader: each vertex blends up to four bone matrices of a
// palette set as a uniform for the draw (SkinnedMeshRenderer::bonePalette, which
// maps mesh space into the renderer object's space), so the model matrix stays
// the object's pose; its blend shapes are already in the uploaded positions.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GpuCache.h"
#include "engine/math/Mat4.h"

namespace engine {

class Outline;
class Renderer;
class SkinnedMeshRenderer;
struct MaterialValues;
struct SceneView;

class MeshPass {
  public:
    // Compiles both shader variants; needs a current OpenGL 3.3 context.
    explicit MeshPass(GpuCache& cache);
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    ~MeshPass();

    // Why it cannot draw, or "".
    const std::string& problem() const;
    // Draws `renderers` as `view` sees them; returns the draw calls made.
    int draw(const SceneView& view, const std::vector<Renderer*>& renderers);

  private:
    using GpuMesh = GpuCache::GpuMesh;
    // Meshes drawn in one instanced call: the same upload and lighting.
    struct BatchKey {
        const GpuMesh* gpu;
        bool lit;
        bool operator<(const BatchKey& o) const {
            return gpu != o.gpu ? std::less<const GpuMesh*>{}(gpu, o.gpu) : lit < o.lit;
        }
    };
    // A renderer's material slot that cannot join a batch, drawn on its own after
    // the batches.
    struct Single {
        const Renderer* renderer;
        const SkinnedMeshRenderer* skinned;  // the same renderer when skinned, else null
        const GpuMesh* gpu;
        const Outline* outline;  // drawn with slot 0 only
        std::size_t slot;
    };

    void gather(Renderer& renderer);
    void addLaterSlots(const Single& first);
    bool batch(const Renderer& renderer, const GpuMesh& gpu);
    void setFrameUniforms(const GlProgram& program, const SceneView& view);
    void drawBatch(const GpuMesh& gpu, bool lit, const std::vector<float>& instances);
    void drawSingle(const Single& single, const SceneView& view);
    void drawMesh(const GlProgram& program, const GpuMesh& gpu, const MaterialValues& values,
                  const Mat4& model);
    void drawOutline(const GlProgram& program, const GpuMesh& gpu, const Outline& outline,
                     const SceneView& view);

    GpuCache& cache_;
    GlProgram program_;
    GlProgram skinnedProgram_;
    GLuint instanceVbo_ = 0;  // this batch's model matrices and colours
    // This frame's mesh batches (20 floats an instance) and the slots drawn alone.
    std::map<BatchKey, std::vector<float>> batches_;
    std::vector<Single> singles_;
    std::vector<Mat4> palette_;  // the skinned draw's bones
    int calls_ = 0;
};

}  // namespace engine
