#include "engine/gl/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/gl/SceneView.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The model matrix and colour are vertex attributes: per instance in a batch,
// constant values (glVertexAttrib) for a single draw. The skinned variant blends
// each vertex by its four bones first; a bone index of MAX_BONES (one the palette
// does not hold) stands for the identity.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
#ifdef SKINNED
layout(location = 7) in vec4 aBones;
layout(location = 8) in vec4 aWeights;
uniform mat4 uBones[MAX_BONES];
#endif
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vec4 local = vec4(aPosition, 1.0);
#ifdef SKINNED
    vec3 skinned = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        int bone = int(aBones[k] + 0.5);
        mat4 m = bone < MAX_BONES ? uBones[bone] : mat4(1.0);
        skinned += aWeights[k] * (m * local).xyz;
    }
    local = vec4(skinned, 1.0);
#endif
    vec4 world = aModel * local;
    vWorld = world.xyz;
    vColor = aColor;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * world;
})";

// Flat facet normals from derivatives, turned towards the camera. uArc below 1
// keeps a clockwise slice of the texture from its top (the zone ring's "_Arc1").
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uCamera;
uniform vec3 uLight;
uniform int uLit;
uniform float uArc;
out vec4 outColor;
void main() {
    if (uArc < 1.0) {
        vec2 d = vUv - 0.5;
        float turn = atan(d.x, d.y) / 6.28318531;
        if (turn < 0.0) turn += 1.0;
        if (turn > uArc) discard;
    }
    vec4 color = vColor * texture(uTexture, vUv);
    if (uLit == 1) {
        vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, uCamera - vWorld) < 0.0) n = -n;
        color.rgb *= 0.6 + 0.4 * max(dot(n, -uLight), 0.0);
    }
    outColor = color;
})";

std::string vertexSource(bool skinned) {
    std::string source = "#version 330 core\n";
    if (skinned) {
        source += "#define SKINNED 1\n#define MAX_BONES " +
                  std::to_string(SkinnedMeshRenderer::kMaxBones) + "\n";
    }
    return source + kMeshVertex;
}

// The scene's one light, shining down the track and from above.
const Vec3 kLightDirection{0.3f, -0.8f, 0.5f};

// An instance is the model matrix's four columns (locations 2-5), then its colour (6).
constexpr GLuint kModelAttribute = 2;
constexpr GLuint kColorAttribute = 6;
constexpr GLuint kInstanceAttributes = 5;
constexpr int kInstanceFloats = 20;

Vec3 normalized(Vec3 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

Mat4 poseOf(const Transform& t) {
    return Mat4::pose(t.position(), t.rotation(), t.lossyScale());
}

MaterialValues valuesOf(const Renderer& renderer, std::size_t slot) {
    std::shared_ptr<Material> material = renderer.sharedMaterial(slot);
    return material ? static_cast<MaterialValues>(*material) : MaterialValues{};
}

// The share of the texture kept, clockwise from its top, that the shader takes as
// uArc: "_Arc1" itself (1 when absent), or, for a material that sets
// "_ArcOpenDegrees" to 1, the share left by "_Arc1" degrees open (360 keeps
// nothing, 0 all of it: a ring that fills as the open arc closes).
float keptArc(const MaterialProperties& properties) {
    const float arc = properties.getFloat("_Arc1", 1.0f);
    if (properties.getFloat("_ArcOpenDegrees", 0.0f) != 1.0f) {
        return arc;
    }
    return std::clamp((360.0f - arc) / 360.0f, 0.0f, 1.0f);
}

bool drawsRim(const Outline* outline) {
    return outline != nullptr && outline->isActiveAndEnabled() && outline->width() > 0.0f;
}

}  // namespace

MeshPass::MeshPass(GpuCache& cache)
    : cache_(cache),
      program_("mesh", vertexSource(false).c_str(), kMeshFragment),
      skinnedProgram_("skinned mesh", vertexSource(true).c_str(), kMeshFragment) {
    glGenBuffers(1, &instanceVbo_);
}

MeshPass::~MeshPass() {
    glDeleteBuffers(1, &instanceVbo_);
}

const std::string& MeshPass::problem() const {
    return program_.problem().empty() ? skinnedProgram_.problem() : program_.problem();
}

int MeshPass::draw(const SceneView& view, const std::vector<Renderer*>& renderers) {
    calls_ = 0;
    setFrameUniforms(skinnedProgram_, view);
    setFrameUniforms(program_, view);
    batches_.clear();
    singles_.clear();
    for (Renderer* renderer : renderers) {
        gather(*renderer);
    }
    // Batches hold opaque meshes only, so drawing them first leaves rims and
    // see-through meshes on top as before.
    for (const auto& [key, instances] : batches_) {
        drawBatch(*key.gpu, key.lit, instances);
    }
    for (const Single& single : singles_) {
        drawSingle(single, view);
    }
    glBindVertexArray(0);
    return calls_;
}

void MeshPass::gather(Renderer& renderer) {
    const Outline* outline = Outline::of(renderer.object());
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) {
        Single first{&renderer, skinned, cache_.skinned(*skinned), outline, 0};
        singles_.push_back(first);
        addLaterSlots(first);
    } else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer)) {
        Single first{&renderer, nullptr, cache_.mesh(mesh->drawnMesh()), outline, 0};
        if (first.gpu == nullptr || drawsRim(outline) || !batch(renderer, *first.gpu)) {
            singles_.push_back(first);
        }
        addLaterSlots(first);
    }
}

// Our meshes are one triangle list, so every material after the first draws the
// whole mesh again over the first, in slot order (a see-through sheen, a tint).
// Always on their own: a batch draws before every single, so a later slot in a
// batch could end up under its own first slot. An empty later slot draws nothing.
void MeshPass::addLaterSlots(const Single& first) {
    const std::vector<std::shared_ptr<Material>>& slots = first.renderer->sharedMaterials();
    for (std::size_t slot = 1; first.gpu != nullptr && slot < slots.size(); ++slot) {
        if (slots[slot]) {
            singles_.push_back({first.renderer, first.skinned, first.gpu, nullptr, slot});
        }
    }
}

// Only the model matrix and colour vary within a batch; anything else the shader
// reads per material (texture, its tiling, _Arc1) or blending order (alpha) keeps
// the renderer drawn on its own.
bool MeshPass::batch(const Renderer& renderer, const GpuMesh& gpu) {
    MaterialValues values = valuesOf(renderer, 0);
    if (values.mainTexture || values.color.a < 1.0f || values.mainTextureOffset.x != 0.0f ||
        values.mainTextureOffset.y != 0.0f || values.mainTextureScale.x != 1.0f ||
        values.mainTextureScale.y != 1.0f || keptArc(values.properties) < 1.0f) {
        return false;
    }
    Mat4 model = poseOf(renderer.object().transform());
    std::vector<float>& instances = batches_[{&gpu, values.shader != "Unlit"}];
    instances.insert(instances.end(), model.m.begin(), model.m.end());
    instances.insert(instances.end(), {values.color.r, values.color.g, values.color.b, 1.0f});
    return true;
}

void MeshPass::setFrameUniforms(const GlProgram& program, const SceneView& view) {
    program.use();
    program.set("uViewProj", view.viewProj);
    program.set("uCamera", view.position.x, view.position.y, view.position.z);
    Vec3 light = normalized(kLightDirection);
    program.set("uLight", light.x, light.y, light.z);
    program.set("uTexture", 0);
}

void MeshPass::drawBatch(const GpuMesh& gpu, bool lit, const std::vector<float>& instances) {
    program_.use();
    program_.set("uLit", lit ? 1 : 0);
    program_.set("uArc", 1.0f);
    program_.set("uUvTransform", 1.0f, 1.0f, 0.0f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, cache_.whiteTexture());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                 instances.data(), GL_STREAM_DRAW);
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
        glEnableVertexAttribArray(kModelAttribute + i);
        glVertexAttribPointer(kModelAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(i * 4 * sizeof(float)));
        glVertexAttribDivisor(kModelAttribute + i, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size() / kInstanceFloats));
    ++calls_;
    // Single draws read these attributes' constant values, so the arrays go off again.
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
        glDisableVertexAttribArray(kModelAttribute + i);
    }
}

// A skinned renderer whose mesh has a skin and whose bones are set draws through
// the skinned variant with its palette as the bones are posed now.
void MeshPass::drawSingle(const Single& single, const SceneView& view) {
    if (single.gpu == nullptr) {
        return;
    }
    const GlProgram* program = &program_;
    if (single.skinned != nullptr && single.gpu->skin) {
        program = &skinnedProgram_;
        single.skinned->bonePalette(palette_);
    }
    program->use();
    if (program == &skinnedProgram_) {
        auto count = std::min(palette_.size(), std::size_t{SkinnedMeshRenderer::kMaxBones});
        program->set("uBones", palette_.data(), static_cast<int>(count));
    }
    if (drawsRim(single.outline)) {
        drawOutline(*program, *single.gpu, *single.outline, view);
    }
    drawMesh(*program, *single.gpu, valuesOf(*single.renderer, single.slot),
             poseOf(single.renderer->object().transform()));
}

void MeshPass::drawMesh(const GlProgram& program, const GpuMesh& gpu, const MaterialValues& values,
                        const Mat4& model) {
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttrib4fv(kModelAttribute + i, &model.m[i * 4]);
    }
    glVertexAttrib4f(kColorAttribute, values.color.r, values.color.g, values.color.b,
                     values.color.a);
    program.set("uLit", values.shader == "Unlit" ? 0 : 1);
    program.set("uArc", keptArc(values.properties));
    program.set("uUvTransform", values.mainTextureScale.x, values.mainTextureScale.y,
                values.mainTextureOffset.x, values.mainTextureOffset.y);
    glBindTexture(GL_TEXTURE_2D, cache_.texture(values.mainTexture));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++calls_;
}

// The rim is the mesh grown by `width` screen pixels on each side at its depth,
// drawn flat without writing depth, so the mesh itself covers all but the rim.
void MeshPass::drawOutline(const GlProgram& program, const GpuMesh& gpu, const Outline& outline,
                           const SceneView& view) {
    const Transform& t = outline.object().transform();
    Vec3 d{t.position().x - view.position.x, t.position().y - view.position.y,
           t.position().z - view.position.z};
    float depth = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    float unitsPerPixel = 2.0f * depth *
                          std::tan(view.camera->fieldOfView() * 3.14159265f / 360.0f) /
                          static_cast<float>(view.screenHeight);
    float grow = 2.0f * outline.width() * unitsPerPixel;
    Vec3 s = t.lossyScale();
    MaterialValues rim;
    rim.shader = "Unlit";
    rim.color = outline.color();
    glDepthMask(GL_FALSE);
    drawMesh(program, gpu, rim,
             Mat4::pose(t.position(), t.rotation(), {s.x + grow, s.y + grow, s.z + grow}));
    glDepthMask(GL_TRUE);
}

}  // namespace engine
