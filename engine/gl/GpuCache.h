// GpuCache: the uploads the renderer keeps from frame to frame: meshes, skinned
// mesh renderers' vertices, textures, the font atlas and a plain white texture.
//
// Design note. Uploads are keyed by the asset's address and hold the asset, so an
// address is never reused for another asset while its upload lives. A mesh goes
// up on first sight and again only when its revision moves on; whether it can be
// drawn at all is decided then too, so a steady frame neither uploads nor checks
// a mesh. A skinned mesh renderer has its own vertices (its blend shapes are
// applied on the CPU into the positions), uploaded again only when its mesh, the
// mesh's revision or the renderer's weights revision changes; a renderer not
// drawn in a frame loses its upload at the end of that frame. A mesh with a skin
// carries each vertex's four bone indices and weights beside its position, for
// the skinned shader; the bones themselves are uniforms set per draw. A texture
// goes up again when its revision moves on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/math/Vec3.h"

namespace engine {

class FontAtlas;
class Mesh;
class SkinnedMeshRenderer;
class Texture;

class GpuCache {
  public:
    // Vertex attribute locations of an uploaded mesh.
    static constexpr GLuint kPositionAttribute = 0;
    static constexpr GLuint kUvAttribute = 1;
    static constexpr GLuint kBonesAttribute = 7;
    static constexpr GLuint kWeightsAttribute = 8;

    // One mesh on the GPU: its vertex array, buffers and index count.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        bool skin = false;  // carries bone indices and weights
    };

    // Uploads the font atlas and the white texture; needs a current OpenGL context.
    explicit GpuCache(const FontAtlas& font);
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;
    ~GpuCache();

    // Starts a frame: counts uploads afresh and marks every skinned upload unseen.
    void beginFrame();
    // Ends a frame: frees the uploads of skinned renderers not drawn in it.
    void endFrame();
    // Vertex buffers uploaded since beginFrame.
    int vertexUploads() const { return vertexUploads_; }

    // The upload of `mesh`, or null for none, an empty or an inconsistent mesh.
    const GpuMesh* mesh(const std::shared_ptr<const Mesh>& mesh);
    // The upload of `renderer`'s mesh with its blend shapes weighed in, or null.
    const GpuMesh* skinned(const SkinnedMeshRenderer& renderer);
    // The texture of `texture`; the white texture for null.
    GLuint texture(const std::shared_ptr<const Texture>& texture);
    GLuint whiteTexture() const { return whiteTexture_; }  // one white pixel, repeating
    GLuint fontTexture() const { return fontTexture_; }    // the font atlas's coverage
    // Why textures uploaded since the last call were drawn short (a glyph's font
    // that cannot be read), one line each; the list is emptied.
    std::vector<std::string> takeProblems();

  private:
    struct MeshEntry {
        std::shared_ptr<const Mesh> keep;  // holds the address the entry is keyed by
        GpuMesh gpu;
        int revision = 0;
        bool drawable = false;
    };
    struct SkinnedEntry {
        std::shared_ptr<const Mesh> keep;
        GpuMesh gpu;
        int meshRevision = 0;
        int weightsRevision = 0;
        bool skin = false;      // uploaded with bone indices and weights
        bool drawable = false;  // the mesh was consistent at that revision
        bool seen = false;      // drawn this frame; unseen entries are freed
    };
    struct TextureEntry {
        std::shared_ptr<const Texture> keep;
        GLuint id = 0;
        int revision = -1;
    };

    void fill(GpuMesh& gpu, const Mesh& mesh, const std::vector<Vec3>& positions, bool skin);
    static void release(const GpuMesh& gpu);

    GLuint fontTexture_ = 0;
    GLuint whiteTexture_ = 0;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<uint64_t, SkinnedEntry> skinned_;  // by the renderer's handle
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::vector<std::string> problems_;
    int vertexUploads_ = 0;
};

}  // namespace engine
