/*
 * Copies meshes, blended skinned vertices and textures to OpenGL and hands back the stored copy
 * until its source changes. mesh() and skinned() find or create an entry, compare it with the
 * source's revisions and call fill() only when something differs; texture() does the same through
 * makeTexture(). For skinned entries, beginFrame() clears the seen flags, skinned() sets them and
 * endFrame() frees what stayed unseen, so lookups belong between those two calls.
 */
#include "engine/gl/GpuCache.h"

#include <algorithm>
#include <utility>

#include "engine/gl/FontAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Handle.h"

namespace engine {

namespace {

// A vertex: position and uv, then with a skin its four bone indices and weights.
constexpr int kPlainFloats = 5;
// The sum 3 + 2 + 4 + 4; the attribute offsets in fill() depend on this order.
constexpr int kSkinFloats = 13;

// A bone index the palette does not hold reads the identity in the skinned shader,
// as the CPU reference keeps such bones in their bind pose.
float boneSlot(int index) {
    // The upper bound is kMaxBones itself, not one less: the shader takes the identity for exactly
    // that value, so larger indices must land on it.
    return static_cast<float>(std::clamp(index, 0, SkinnedMeshRenderer::kMaxBones));
}

// Serves as both stored and source format, so `format` must be valid as either. Null `pixels`
// reserves storage with undefined contents. The new texture stays bound to GL_TEXTURE_2D.
GLuint makeTexture(int width, int height, GLenum format, const uint8_t* pixels, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel row 6 wide
    // would be read as 8 bytes and the image would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps; none are made here, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

// The mesh's positions with `weights` of its blend shapes applied, by the rule of
// SkinnedMeshRenderer::skinnedPositions (a shape of the wrong size is skipped).
std::vector<Vec3> blended(const Mesh& mesh, const std::vector<float>& weights) {
    std::vector<Vec3> out = mesh.positions;
    // Weights without a shape, and shapes without a weight, are ignored.
    std::size_t shapes = std::min(weights.size(), mesh.blendShapes.size());
    for (std::size_t s = 0; s < shapes; ++s) {
        const std::vector<Vec3>& deltas = mesh.blendShapes[s].deltas;
        // A weight of kFullWeight gives share 1, half of it 0.5. Shares of several shapes add up,
        // since each is applied to the result so far.
        float share = weights[s] / SkinnedMeshRenderer::kFullWeight;
        if (share == 0.0f || deltas.size() != out.size()) {
            continue;
        }
        for (std::size_t v = 0; v < out.size(); ++v) {
            out[v] = {out[v].x + deltas[v].x * share, out[v].y + deltas[v].y * share,
                      out[v].z + deltas[v].z * share};
        }
    }
    return out;
}

// Callers check this before fill(), which indexes the mesh's arrays without checks of its own.
bool drawable(const Mesh& mesh) {
    return !mesh.triangles.empty() && mesh.problem().empty();
}

}  // namespace

GpuCache::GpuCache(const FontAtlas& font) {
    fontTexture_ = makeTexture(font.width(), font.height(), GL_RED,
                               font.coverage().empty() ? nullptr : font.coverage().data(), false);
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = makeTexture(1, 1, GL_RGBA, white, true);
}

// Needs the OpenGL context still current. Entries that never uploaded hold name 0, which the
// delete calls ignore.
GpuCache::~GpuCache() {
    for (auto& [key, entry] : meshes_) {
        release(entry.gpu);
    }
    for (auto& [key, entry] : skinned_) {
        release(entry.gpu);
    }
    for (auto& [key, entry] : textures_) {
        glDeleteTextures(1, &entry.id);
    }
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &whiteTexture_);
}

void GpuCache::beginFrame() {
    vertexUploads_ = 0;
    for (auto& [key, entry] : skinned_) {
        entry.seen = false;
    }
}

void GpuCache::endFrame() {
    std::erase_if(skinned_, [](auto& entry) {
        if (!entry.second.seen) {
            // The entry holds bare GL names, so they must be deleted before the map drops it.
            // Pointers returned by skinned() for this entry end here.
            release(entry.second.gpu);
        }
        return !entry.second.seen;
    });
}

// The returned pointer leads into the map, whose elements stay put when it grows, and mesh entries
// are not erased before the destructor, so it can serve as a batch key.
const GpuCache::GpuMesh* GpuCache::mesh(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) {
        return nullptr;
    }
    auto [found, added] = meshes_.try_emplace(mesh.get());
    MeshEntry& entry = found->second;
    // `added` is needed because a new entry's revision 0 could equal the mesh's own.
    if (added || entry.revision != mesh->revision()) {
        entry.keep = mesh;
        entry.revision = mesh->revision();
        entry.drawable = drawable(*mesh);
        if (entry.drawable) {
            fill(entry.gpu, *mesh, mesh->positions, false);
        }
    }
    // A mesh that turns undrawable yields null but keeps its old buffers, which a later drawable
    // revision refills.
    return entry.drawable ? &entry.gpu : nullptr;
}

const GpuCache::GpuMesh* GpuCache::skinned(const SkinnedMeshRenderer& renderer) {
    const std::shared_ptr<Mesh>& mesh = renderer.mesh();
    if (!mesh) {
        return nullptr;
    }
    Handle h = renderer.handle();
    // Index in the upper 32 bits, generation in the lower: 3 and 2 give 0x300000002, so handles
    // that differ in either part get separate entries.
    auto [found, added] =
        skinned_.try_emplace((static_cast<uint64_t>(h.index1) << 32) | h.generation);
    SkinnedEntry& entry = found->second;
    // Set before the mesh is judged, so an undrawable one keeps its entry and is not checked again
    // next frame.
    entry.seen = true;
    // Bones set or cleared without a mesh change still change the vertex layout.
    bool skin = renderer.skinsWithBones();
    if (added || entry.keep != mesh || entry.meshRevision != mesh->revision() ||
        entry.weightsRevision != renderer.weightsRevision() || entry.skin != skin) {
        entry.keep = mesh;
        entry.meshRevision = mesh->revision();
        entry.weightsRevision = renderer.weightsRevision();
        entry.skin = skin;
        entry.drawable = drawable(*mesh);
        if (entry.drawable) {
            fill(entry.gpu, *mesh, blended(*mesh, renderer.blendShapeWeights()), skin);
        }
    }
    return entry.drawable ? &entry.gpu : nullptr;
}

// Interleaves the vertices and uploads them with the indices. `positions` comes separately because
// skinned() passes blended ones. With `skin`, the mesh must hold bone indices and weights for
// every position.
void GpuCache::fill(GpuMesh& gpu, const Mesh& mesh, const std::vector<Vec3>& positions, bool skin) {
    int floats = skin ? kSkinFloats : kPlainFloats;
    std::vector<float> vertices;
    vertices.reserve(positions.size() * static_cast<std::size_t>(floats));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vec3 p = positions[i];
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
        vertices.insert(vertices.end(), {p.x, p.y, p.z, uv.x, uv.y});
        if (skin) {
            const std::array<int, 4>& b = mesh.boneIndices[i];
            const std::array<float, 4>& w = mesh.boneWeights[i];
            vertices.insert(vertices.end(), {boneSlot(b[0]), boneSlot(b[1]), boneSlot(b[2]),
                                             boneSlot(b[3]), w[0], w[1], w[2], w[3]});
        }
    }
    // Names are made once and refilled afterwards, so a GpuMesh pointer already handed out stays
    // usable after an upload.
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    gpu.skin = skin;
    // The vertex array must be bound first: it records the element buffer and the attribute
    // settings made below.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    ++vertexUploads_;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    // In bytes: 5 floats give a stride of 20, 13 give 52; at(9) is byte 36, where the weights
    // start.
    auto stride = static_cast<GLsizei>(static_cast<std::size_t>(floats) * sizeof(float));
    auto at = [](int offset) {
        return reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float));
    };
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(kUvAttribute);
    glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride, at(3));
    for (GLuint attribute : {kBonesAttribute, kWeightsAttribute}) {
        if (skin) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(attribute == kBonesAttribute ? 5 : 9));
        } else {
            // A vertex array filled earlier with a skin still has these enabled, and they would
            // read the plain layout at the wrong offsets.
            glDisableVertexAttribArray(attribute);
        }
    }
    // Unbound so that a later element buffer binding cannot alter this mesh.
    glBindVertexArray(0);
}

// Leaves the names in `gpu` as they were, so the caller must discard the entry afterwards.
void GpuCache::release(const GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
}

GLuint GpuCache::texture(const std::shared_ptr<const Texture>& texture) {
    if (!texture) {
        return whiteTexture_;
    }
    TextureEntry& entry = textures_[texture.get()];
    // A new entry starts at revision -1 with name 0, so a texture at revision 0 or above uploads
    // on first sight and the delete below then does nothing.
    if (entry.revision != texture->revision()) {
        const std::vector<uint8_t>& pixels = texture->pixels();
        glDeleteTextures(1, &entry.id);
        entry.keep = texture;
        entry.id = makeTexture(texture->pixelWidth(), texture->pixelHeight(), GL_RGBA,
                               pixels.data(), texture->repeat);
        entry.revision = texture->revision();
        // Queued only on upload, so a problem is reported once per revision and not every frame.
        if (!texture->problem().empty()) {
            problems_.push_back(texture->problem());
        }
    }
    return entry.id;
}

std::vector<std::string> GpuCache::takeProblems() {
    return std::exchange(problems_, {});
}

}  // namespace engine
