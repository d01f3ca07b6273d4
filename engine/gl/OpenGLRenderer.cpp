#include "engine/gl/OpenGLRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// ==== Shaders ====

// The model matrix and colour are vertex attributes: per instance in a batch,
// constant values (glVertexAttrib) for a single draw.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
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

// The scene's one light, shining down the track and from above.
const Vec3 kLightDirection{0.3f, -0.8f, 0.5f};

GLuint makeTexture(int width, int height, GLenum format, const uint8_t* pixels, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

// An instance is the model matrix's four columns (locations 2-5), then its colour (6).
constexpr GLuint kModelAttribute = 2;
constexpr GLuint kColorAttribute = 6;
constexpr GLuint kInstanceAttributes = 5;
constexpr int kInstanceFloats = 20;

Vec3 normalized(Vec3 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

}  // namespace

OpenGLRenderer::OpenGLRenderer(World& world, const std::string& fontFile)
    : world_(&world), meshProgram_("mesh", kMeshVertex, kMeshFragment), font_(fontFile) {
    for (const std::string* problem : {&meshProgram_.problem(), &quads_.problem()}) {
        if (!problem->empty()) {
            world.log().error("OpenGLRenderer: " + *problem + " (needs an OpenGL 3.3 context)");
        }
    }
    if (!font_.problem().empty()) {
        world.log().error("OpenGLRenderer: " + font_.problem() + "; texts are not drawn");
    }
    ready_ = meshProgram_.problem().empty() && quads_.problem().empty();
    fontTexture_ = makeTexture(font_.width(), font_.height(), GL_RED,
                               font_.coverage().empty() ? nullptr : font_.coverage().data(), false);
    quads_.setFontTexture(fontTexture_);
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = makeTexture(1, 1, GL_RGBA, white, true);
    glGenBuffers(1, &instanceVbo_);
}

OpenGLRenderer::~OpenGLRenderer() {
    for (auto& [key, mesh] : meshes_) {
        release(mesh);
    }
    for (auto& [key, slot] : skinned_) {
        release(slot.gpu);
    }
    for (auto& [key, texture] : textures_) {
        glDeleteTextures(1, &texture.id);
    }
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &instanceVbo_);
}

void OpenGLRenderer::onEndFrame(World& world) {
    drawCalls_ = 0;
    if (!ready_) {
        drawCallsLastFrame_ = 0;
        return;
    }
    Screen& screen = Screen::of(world);
    glViewport(0, 0, screen.width(), screen.height());
    Camera* camera = Camera::main(world);
    Color background = camera ? camera->backgroundColor() : Color::black();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    if (camera != nullptr) {
        drawScene(world);
    }
    drawUI(world);
    drawCallsLastFrame_ = drawCalls_;
}

std::vector<uint8_t> OpenGLRenderer::readPixels(World& world) const {
    Screen& screen = Screen::of(world);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(screen.width()) * screen.height() * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen.width(), screen.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// ==== World ====

void OpenGLRenderer::collect(SceneObject& object) {
    if (!object.activeInHierarchy()) {
        return;
    }
    drawn_.push_back(&object);
    for (const Transform* child : object.transform().children()) {
        collect(child->object());
    }
}

void OpenGLRenderer::drawScene(World& world) {
    drawn_.clear();
    for (Transform* root : world.rootTransforms()) {
        collect(root->object());
    }
    const Transform& eye = Camera::main(world)->object().transform();
    Mat4 viewProj = viewProjection(world);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    drawMeshes(viewProj, eye.position());
    drawSprites(viewProj);
    drawParticles(viewProj, eye.right(), eye.up());
    drawTextMeshes(viewProj);
    drawCalls_ += quads_.flush();
    glDisable(GL_DEPTH_TEST);
}

// Camera space has x right, y up and z the depth ahead, as Camera's conversions do.
Mat4 OpenGLRenderer::viewProjection(World& world) const {
    Camera& camera = *Camera::main(world);
    const Transform& eye = camera.object().transform();
    Vec3 axes[3] = {eye.right(), eye.up(), eye.forward()};
    Vec3 p = eye.position();
    Mat4 view;
    for (int row = 0; row < 3; ++row) {
        view.at(row, 0) = axes[row].x;
        view.at(row, 1) = axes[row].y;
        view.at(row, 2) = axes[row].z;
        view.at(row, 3) = -(axes[row].x * p.x + axes[row].y * p.y + axes[row].z * p.z);
    }
    float f = 1.0f / std::tan(camera.fieldOfView() * 3.14159265f / 360.0f);
    float n = camera.nearClip(), far = camera.farClip();
    Mat4 projection;
    projection.at(0, 0) = f / camera.aspect();
    projection.at(1, 1) = f;
    projection.at(2, 2) = (far + n) / (far - n);
    projection.at(2, 3) = -2.0f * far * n / (far - n);
    projection.at(3, 2) = 1.0f;
    projection.at(3, 3) = 0.0f;
    return projection * view;
}

void OpenGLRenderer::drawMeshes(const Mat4& viewProj, Vec3 cameraPosition) {
    meshProgram_.use();
    meshProgram_.set("uViewProj", viewProj);
    meshProgram_.set("uCamera", cameraPosition.x, cameraPosition.y, cameraPosition.z);
    Vec3 light = normalized(kLightDirection);
    meshProgram_.set("uLight", light.x, light.y, light.z);
    meshProgram_.set("uTexture", 0);
    for (auto& [key, slot] : skinned_) {
        slot.seen = false;
    }
    batches_.clear();
    singles_.clear();
    for (SceneObject* object : drawn_) {
        auto* outline = object->getComponent<Outline>();
        bool outlined =
            outline != nullptr && outline->isActiveAndEnabled() && outline->width() > 0.0f;
        for (MeshRenderer* renderer : object->getComponents<MeshRenderer>()) {
            if (!renderer->isActiveAndEnabled()) {
                continue;
            }
            const GpuMesh* gpu = upload(renderer->drawnMesh());
            if (gpu == nullptr || outlined || !batch(*renderer, *gpu)) {
                singles_.push_back({renderer, gpu, outline, 0});
            }
            addLaterSlots(*renderer, gpu);
        }
        for (SkinnedMeshRenderer* renderer : object->getComponents<SkinnedMeshRenderer>()) {
            if (renderer->isActiveAndEnabled()) {
                const GpuMesh* gpu = upload(*renderer);
                singles_.push_back({renderer, gpu, outline, 0});
                addLaterSlots(*renderer, gpu);
            }
        }
    }
    // Batches hold opaque meshes only, so drawing them first leaves rims and
    // see-through meshes on top as before.
    for (const auto& [key, instances] : batches_) {
        drawBatch(*key.gpu, key.lit, instances);
    }
    for (const Single& single : singles_) {
        drawRenderer(single, cameraPosition);
    }
    glBindVertexArray(0);
    std::erase_if(skinned_, [](auto& entry) {
        if (!entry.second.seen) {
            release(entry.second.gpu);
        }
        return !entry.second.seen;
    });
}

// Our meshes are one triangle list, so every material after the first draws the
// whole mesh again over the first, in slot order (a see-through sheen, a tint).
// Always on their own: a batch draws before every single, so a later slot in a
// batch could end up under its own first slot. An empty later slot draws nothing.
void OpenGLRenderer::addLaterSlots(const Renderer& renderer, const GpuMesh* gpu) {
    const std::vector<std::shared_ptr<Material>>& slots = renderer.sharedMaterials();
    for (std::size_t slot = 1; gpu != nullptr && slot < slots.size(); ++slot) {
        if (slots[slot]) {
            singles_.push_back({&renderer, gpu, nullptr, slot});
        }
    }
}

void OpenGLRenderer::drawRenderer(const Single& single, Vec3 cameraPosition) {
    const Renderer& renderer = *single.renderer;
    const GpuMesh* gpu = single.gpu;
    const Outline* outline = single.outline;
    if (gpu == nullptr) {
        return;
    }
    std::shared_ptr<Material> material = renderer.sharedMaterial(single.slot);
    MaterialValues values = material ? static_cast<MaterialValues>(*material) : MaterialValues{};
    if (outline != nullptr && outline->isActiveAndEnabled() && outline->width() > 0.0f) {
        drawOutline(*gpu, *outline, cameraPosition);
    }
    const Transform& t = renderer.object().transform();
    drawMesh(*gpu, values, Mat4::pose(t.position(), t.rotation(), t.lossyScale()));
}

// Only the model matrix and colour vary within a batch; anything else the shader
// reads per material (texture, its tiling, _Arc1) or blending order (alpha) keeps
// the renderer drawn on its own.
bool OpenGLRenderer::batch(const Renderer& renderer, const GpuMesh& gpu) {
    std::shared_ptr<Material> material = renderer.sharedMaterial();
    MaterialValues values = material ? static_cast<MaterialValues>(*material) : MaterialValues{};
    if (values.mainTexture || values.color.a < 1.0f || values.mainTextureOffset.x != 0.0f ||
        values.mainTextureOffset.y != 0.0f || values.mainTextureScale.x != 1.0f ||
        values.mainTextureScale.y != 1.0f || values.properties.getFloat("_Arc1", 1.0f) < 1.0f) {
        return false;
    }
    const Transform& t = renderer.object().transform();
    Mat4 model = Mat4::pose(t.position(), t.rotation(), t.lossyScale());
    std::vector<float>& instances = batches_[{&gpu, values.shader != "Unlit"}];
    instances.insert(instances.end(), model.m.begin(), model.m.end());
    instances.insert(instances.end(), {values.color.r, values.color.g, values.color.b, 1.0f});
    return true;
}

void OpenGLRenderer::drawBatch(const GpuMesh& gpu, bool lit, const std::vector<float>& instances) {
    meshProgram_.set("uLit", lit ? 1 : 0);
    meshProgram_.set("uArc", 1.0f);
    meshProgram_.set("uUvTransform", 1.0f, 1.0f, 0.0f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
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
    ++drawCalls_;
    // Single draws read these attributes' constant values, so the arrays go off again.
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
        glDisableVertexAttribArray(kModelAttribute + i);
    }
}

void OpenGLRenderer::drawMesh(const GpuMesh& gpu, const MaterialValues& values, const Mat4& model) {
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttrib4fv(kModelAttribute + i, &model.m[i * 4]);
    }
    glVertexAttrib4f(kColorAttribute, values.color.r, values.color.g, values.color.b,
                     values.color.a);
    meshProgram_.set("uLit", values.shader == "Unlit" ? 0 : 1);
    meshProgram_.set("uArc", values.properties.getFloat("_Arc1", 1.0f));
    meshProgram_.set("uUvTransform", values.mainTextureScale.x, values.mainTextureScale.y,
                     values.mainTextureOffset.x, values.mainTextureOffset.y);
    glBindTexture(GL_TEXTURE_2D, upload(values.mainTexture));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

// The rim is the mesh grown by `width` screen pixels on each side at its depth,
// drawn flat without writing depth, so the mesh itself covers all but the rim.
void OpenGLRenderer::drawOutline(const GpuMesh& gpu, const Outline& outline, Vec3 cameraPosition) {
    const Transform& t = outline.object().transform();
    Camera& camera = *Camera::main(*world_);
    Vec3 d{t.position().x - cameraPosition.x, t.position().y - cameraPosition.y,
           t.position().z - cameraPosition.z};
    float depth = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    float unitsPerPixel = 2.0f * depth * std::tan(camera.fieldOfView() * 3.14159265f / 360.0f) /
                          static_cast<float>(Screen::of(*world_).height());
    float grow = 2.0f * outline.width() * unitsPerPixel;
    Vec3 s = t.lossyScale();
    MaterialValues rim;
    rim.shader = "Unlit";
    rim.color = outline.color();
    glDepthMask(GL_FALSE);
    drawMesh(gpu, rim,
             Mat4::pose(t.position(), t.rotation(), {s.x + grow, s.y + grow, s.z + grow}));
    glDepthMask(GL_TRUE);
}

void OpenGLRenderer::drawSprites(const Mat4& viewProj) {
    for (SceneObject* object : drawn_) {
        auto* renderer = object->getComponent<SpriteRenderer>();
        if (renderer == nullptr || !renderer->isActiveAndEnabled() || !renderer->sprite()) {
            continue;
        }
        const Sprite& sprite = *renderer->sprite();
        Vec2 size = sprite.worldSize();
        const Transform& t = object->transform();
        QuadBatch::Quad quad;
        quad.matrix = viewProj * Mat4::pose(t.position(), t.rotation(), t.lossyScale());
        quad.rect[0] = -sprite.pivot.x * size.x;
        quad.rect[1] = -sprite.pivot.y * size.y;
        quad.rect[2] = size.x;
        quad.rect[3] = size.y;
        quad.texture = upload(sprite.texture);
        Vec2 lo = sprite.uvMin(), hi = sprite.uvMax();
        quad.uv[0] = renderer->flipX() ? hi.x : lo.x;
        quad.uv[1] = renderer->flipY() ? hi.y : lo.y;
        quad.uv[2] = renderer->flipX() ? lo.x : hi.x;
        quad.uv[3] = renderer->flipY() ? lo.y : hi.y;
        quad.color = renderer->color();
        drawQuad(quad);
    }
}

// Particles are camera-facing squares of their current size and colour.
void OpenGLRenderer::drawParticles(const Mat4& viewProj, Vec3 cameraRight, Vec3 cameraUp) {
    for (SceneObject* object : drawn_) {
        auto* effect = object->getComponent<ParticleEffect>();
        if (effect == nullptr || !effect->isActiveAndEnabled()) {
            continue;
        }
        const Transform& t = object->transform();
        for (const Particle& p : effect->particles()) {
            Vec3 centre = effect->worldSpace ? p.position : t.transformPoint(p.position);
            float h = p.size * 0.5f;
            Mat4 billboard;
            for (int row = 0; row < 3; ++row) {
                float r[3] = {cameraRight.x, cameraRight.y, cameraRight.z};
                float u[3] = {cameraUp.x, cameraUp.y, cameraUp.z};
                float c[3] = {centre.x, centre.y, centre.z};
                billboard.at(row, 0) = r[row] * p.size;
                billboard.at(row, 1) = u[row] * p.size;
                billboard.at(row, 2) = 0.0f;
                billboard.at(row, 3) = c[row] - (r[row] + u[row]) * h;
            }
            QuadBatch::Quad quad;
            quad.matrix = viewProj * billboard;
            quad.texture = whiteTexture_;
            quad.color = p.color;
            drawQuad(quad);
        }
    }
}

// A text mesh's lines stand in its object's xy plane, one `size` apart, centred
// up and down on the object.
void OpenGLRenderer::drawTextMeshes(const Mat4& viewProj) {
    for (SceneObject* object : drawn_) {
        auto* text = object->getComponent<TextMesh>();
        if (text == nullptr || !text->isActiveAndEnabled() || font_.lineHeight() == 0) {
            continue;
        }
        TextLayout layout;
        layout.scale = text->size() / static_cast<float>(font_.lineHeight());
        layout.alignment = text->alignment();
        layout.y = 0.5f * text->size() * static_cast<float>(splitLines(text->text()).size());
        const Transform& t = object->transform();
        drawGlyphs(text->text(), layout,
                   viewProj * Mat4::pose(t.position(), t.rotation(), t.lossyScale()),
                   text->color());
    }
}

// ==== UI ====

void OpenGLRenderer::drawUI(World& world) {
    Screen& screen = Screen::of(world);
    Mat4 pixels =
        Mat4::pixels(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    UISystem& ui = UISystem::of(world);
    const Text* caret = caretLabel(world, ui.focusedInput());
    for (const UIDrawItem& item : ui.drawList()) {
        if (const Image* image = item.image.get()) {
            drawImage(*image, pixels, item);
        } else if (const Text* text = item.text.get(); text != nullptr && font_.lineHeight() > 0) {
            TextLayout layout = layoutText(*text, item);
            drawGlyphs(text->text(), layout, pixels, text->color());
            if (text == caret) {
                drawCaret(*text, layout, pixels);
            }
        }
    }
    drawCalls_ += quads_.flush();
}

void OpenGLRenderer::drawImage(const Image& image, const Mat4& pixels, const UIDrawItem& item) {
    QuadBatch::Quad quad;
    quad.matrix = pixels;
    quad.rect[0] = item.rect.x;
    quad.rect[1] = item.rect.y;
    quad.rect[2] = item.rect.width;
    quad.rect[3] = item.rect.height;
    quad.color = image.color();
    quad.fill = static_cast<QuadBatch::Fill>(image.fillMethod());
    quad.amount = image.fillAmount();
    if (const std::shared_ptr<Sprite>& sprite = image.sprite(); sprite && sprite->texture) {
        quad.texture = upload(sprite->texture);
        Vec2 lo = sprite->uvMin(), hi = sprite->uvMax();
        quad.uv[0] = lo.x;
        quad.uv[1] = lo.y;
        quad.uv[2] = hi.x;
        quad.uv[3] = hi.y;
    } else {
        quad.texture = whiteTexture_;
    }
    drawQuad(quad);
}

// Font sizes are canvas units; the canvas scale turns them into pixels.
OpenGLRenderer::TextLayout OpenGLRenderer::layoutText(const Text& text,
                                                      const UIDrawItem& item) const {
    const Canvas* canvas = text.object().getComponentInParent<Canvas>();
    float scale =
        (canvas ? canvas->scale() : 1.0f) * text.fontSize() / static_cast<float>(font_.pixelSize());
    float block = scale * static_cast<float>(font_.lineHeight() * splitLines(text.text()).size());
    const PixelRect& r = item.rect;
    TextLayout layout;
    layout.scale = scale;
    layout.alignment = text.alignment();
    float anchors[3] = {r.x, r.x + r.width * 0.5f, r.x + r.width};
    layout.x = anchors[static_cast<int>(text.alignment())];
    switch (text.verticalAlignment()) {
        case VerticalAlignment::Top:
            layout.y = r.y + r.height;
            break;
        case VerticalAlignment::Middle:
            layout.y = r.y + (r.height + block) * 0.5f;
            break;
        case VerticalAlignment::Bottom:
            layout.y = r.y + block;
            break;
    }
    return layout;
}

// The focused input's text label while the caret is in its shown half, or null.
const Text* OpenGLRenderer::caretLabel(World& world, TextInput* focused) {
    const Text* label = focused != nullptr ? focused->textLabel().get() : nullptr;
    if (label == nullptr) {
        caretInput_ = Ref<TextInput>();
        return nullptr;
    }
    double now = world.time().unscaledTime();
    if (caretInput_.get() != focused || caretText_ != label->text()) {
        caretInput_ = Ref<TextInput>(focused);
        caretText_ = label->text();
        caretSince_ = now;
    }
    return std::fmod(now - caretSince_, kCaretPeriod) < kCaretPeriod * 0.5 ? label : nullptr;
}

// A bar one line tall after the last line's last character, a twelfth of a line wide.
void OpenGLRenderer::drawCaret(const Text& text, const TextLayout& layout, const Mat4& pixels) {
    std::vector<std::string_view> lines = splitLines(text.text());
    float line = layout.scale * static_cast<float>(font_.lineHeight());
    float width = layout.scale * static_cast<float>(font_.lineWidth(lines.back()));
    float share = static_cast<float>(static_cast<int>(layout.alignment)) * 0.5f;
    QuadBatch::Quad quad;
    quad.matrix = pixels;
    quad.rect[0] = layout.x + width * (1.0f - share);
    quad.rect[1] = layout.y - line * static_cast<float>(lines.size());
    quad.rect[2] = std::max(1.0f, std::round(line / 12.0f));
    quad.rect[3] = line;
    quad.texture = whiteTexture_;
    quad.color = text.color();
    drawQuad(quad);
}

// ==== Primitives ====

const OpenGLRenderer::GpuMesh* OpenGLRenderer::upload(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->triangles.empty() || !mesh->problem().empty()) {
        return nullptr;
    }
    if (auto found = meshes_.find(mesh.get()); found != meshes_.end()) {
        return &found->second;
    }
    GpuMesh gpu;
    gpu.keep = mesh;
    fill(gpu, *mesh, {});
    return &meshes_.emplace(mesh.get(), std::move(gpu)).first->second;
}

// Skinned meshes are uploaded every frame with their blend shapes weighed in.
const OpenGLRenderer::GpuMesh* OpenGLRenderer::upload(const SkinnedMeshRenderer& renderer) {
    const std::shared_ptr<Mesh>& mesh = renderer.mesh();
    if (!mesh || mesh->triangles.empty() || !mesh->problem().empty()) {
        return nullptr;
    }
    Handle h = renderer.handle();
    SkinnedSlot& slot = skinned_[(static_cast<uint64_t>(h.index1) << 32) | h.generation];
    slot.seen = true;
    slot.gpu.keep = mesh;
    fill(slot.gpu, *mesh, renderer.blendShapeWeights());
    return &slot.gpu;
}

void OpenGLRenderer::fill(GpuMesh& gpu, const Mesh& mesh, const std::vector<float>& weights) {
    std::vector<Vec3> positions = mesh.positions;
    for (std::size_t s = 0; s < weights.size() && s < mesh.blendShapes.size(); ++s) {
        float share = weights[s] / SkinnedMeshRenderer::kFullWeight;
        const std::vector<Vec3>& deltas = mesh.blendShapes[s].deltas;
        for (std::size_t i = 0; i < deltas.size() && i < positions.size(); ++i) {
            positions[i] = {positions[i].x + deltas[i].x * share,
                            positions[i].y + deltas[i].y * share,
                            positions[i].z + deltas[i].z * share};
        }
    }
    std::vector<float> vertices;
    vertices.reserve(positions.size() * 5);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vec3 p = positions[i];
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
        vertices.insert(vertices.end(), {p.x, p.y, p.z, uv.x, uv.y});
    }
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                 mesh.triangles.data(), GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

void OpenGLRenderer::release(const GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
}

GLuint OpenGLRenderer::upload(const std::shared_ptr<const Texture>& texture) {
    if (!texture) {
        return whiteTexture_;
    }
    const std::vector<uint8_t>& pixels = texture->pixels();
    GpuTexture& gpu = textures_[texture.get()];
    if (gpu.revision != texture->revision()) {
        glDeleteTextures(1, &gpu.id);
        gpu.keep = texture;
        gpu.id = makeTexture(texture->pixelWidth(), texture->pixelHeight(), GL_RGBA, pixels.data(),
                             texture->repeat);
        gpu.revision = texture->revision();
    }
    return gpu.id;
}

void OpenGLRenderer::drawQuad(const QuadBatch::Quad& quad) {
    drawCalls_ += quads_.add(quad);
}

void OpenGLRenderer::drawGlyphs(std::string_view text, const TextLayout& layout, const Mat4& toClip,
                                Color color) {
    QuadBatch::Quad quad;
    quad.matrix = toClip;
    quad.glyph = true;
    quad.color = color;
    float w = static_cast<float>(font_.width()), h = static_cast<float>(font_.height());
    float baseline = layout.y - layout.scale * static_cast<float>(font_.ascent());
    for (std::string_view line : splitLines(text)) {
        float width = layout.scale * static_cast<float>(font_.lineWidth(line));
        float share = static_cast<float>(static_cast<int>(layout.alignment)) * 0.5f;
        float pen = layout.x - width * share;
        for (char c : line) {
            const FontAtlas::Glyph& g = font_.glyph(c);
            quad.rect[0] = pen + layout.scale * static_cast<float>(g.left);
            quad.rect[1] = baseline + layout.scale * static_cast<float>(g.top - g.height);
            quad.rect[2] = layout.scale * static_cast<float>(g.width);
            quad.rect[3] = layout.scale * static_cast<float>(g.height);
            quad.uv[0] = static_cast<float>(g.x) / w;
            quad.uv[1] = static_cast<float>(g.y) / h;
            quad.uv[2] = static_cast<float>(g.x + g.width) / w;
            quad.uv[3] = static_cast<float>(g.y + g.height) / h;
            if (g.width > 0) {
                drawQuad(quad);
            }
            pen += layout.scale * static_cast<float>(g.advance);
        }
        baseline -= layout.scale * static_cast<float>(font_.lineHeight());
    }
}

}  // namespace engine
