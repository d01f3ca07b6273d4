// OpenGLRenderer: draws the world at the end of every frame into the current
// OpenGL 3.3 context: the main camera's view of the mesh renderers (every
// material slot), sprite renderers, outlines, skinned meshes with their blend
// shapes weighed in (bones are not applied), particles and text meshes, then the
// UI draw list on top with the focused text input's caret.
//
// Design note. Everything drawn is read from the scene's drawing data as it stands
// in onEndFrame; nothing is kept between frames but the uploads. Meshes and
// textures are uploaded on first sight and kept while the asset lives (a texture
// again when its revision moves on). Lighting is one fixed directional light with
// flat facet normals taken from screen-space derivatives, so meshes need no
// normals. Mesh renderers that share an upload and lighting, with first materials
// that differ at most in opaque colour and no rim, are drawn in one instanced
// call, before the rest. Every square (sprite, particle, glyph, UI image) goes
// through one QuadBatch, one call for each run sharing a texture: all of a
// frame's text meshes draw together, and so does a UI of plain images and texts.
// Skinned meshes are re-uploaded every frame; their slots go when their renderer
// is no longer drawn. Drawing leaves the world as it is (it lays the UI out again,
// as every frame's drawing does), so it may also run while a scene loads (see
// Window::keepAliveWhileLoading). The window or screenshot code owns the context;
// it must be current for the renderer's whole life.
//
// The caret is a bar in the text label's colour after its last character (text is
// only typed at the end). It blinks on the world's unscaled time, 0.5 s shown and
// 0.5 s hidden from the moment the input is focused or its text changes; on the
// fixed-step clock (screenshots, scripts) that time is a frame count, so the same
// run always gives the same picture.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/GlProgram.h"
#include "engine/math/Mat4.h"
#include "engine/gl/QuadBatch.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Ref.h"
#include "engine/scene/System.h"
#include "engine/ui/Text.h"

namespace engine {

class Mesh;
class Outline;
class Renderer;
class SkinnedMeshRenderer;
struct MaterialValues;
class Texture;
class Image;
class TextInput;
class World;
class SceneObject;
struct UIDrawItem;

class OpenGLRenderer final : public System {
  public:
    // One blink of the caret, shown for its first half.
    static constexpr double kCaretPeriod = 1.0;

    // Compiles the shaders and rasterises the font; problems are logged to `world`.
    explicit OpenGLRenderer(World& world, const std::string& fontFile = FontAtlas::kDefaultFont);
    OpenGLRenderer(const OpenGLRenderer&) = delete;
    OpenGLRenderer& operator=(const OpenGLRenderer&) = delete;
    ~OpenGLRenderer() override;

    // Draws the frame.
    void onEndFrame(World& world) override;
    // The drawn frame's pixels, RGBA rows bottom-up, the screen's size.
    std::vector<uint8_t> readPixels(World& world) const;
    // Draw calls the last drawn frame made: one per batch of alike meshes, mesh
    // drawn on its own and rim, and one per run of quads sharing a texture.
    int drawCallsLastFrame() const { return drawCallsLastFrame_; }

  private:
    struct GpuMesh {
        std::shared_ptr<const Mesh> keep;  // holds the address the cache is keyed by
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    struct SkinnedSlot {
        GpuMesh gpu;
        bool seen = false;  // drawn this frame; unseen slots are freed
    };
    struct GpuTexture {
        std::shared_ptr<const Texture> keep;
        GLuint id = 0;
        int revision = -1;
    };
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
        const GpuMesh* gpu;
        const Outline* outline;  // drawn with slot 0 only
        std::size_t slot;
    };
    // Glyph placement: anchor (left, centre or right of the lines; top of the first line).
    struct TextLayout {
        float x = 0, y = 0;  // anchor
        float scale = 1;     // units per atlas pixel
        TextAlignment alignment = TextAlignment::Center;
    };

    // ==== World ====
    void collect(SceneObject& object);
    void drawScene(World& world);
    Mat4 viewProjection(World& world) const;
    void drawMeshes(const Mat4& viewProj, Vec3 cameraPosition);
    void addLaterSlots(const Renderer& renderer, const GpuMesh* gpu);
    void drawRenderer(const Single& single, Vec3 cameraPosition);
    bool batch(const Renderer& renderer, const GpuMesh& gpu);
    void drawBatch(const GpuMesh& gpu, bool lit, const std::vector<float>& instances);
    void drawMesh(const GpuMesh& gpu, const MaterialValues& values, const Mat4& model);
    void drawOutline(const GpuMesh& gpu, const Outline& outline, Vec3 cameraPosition);
    void drawSprites(const Mat4& viewProj);
    void drawParticles(const Mat4& viewProj, Vec3 cameraRight, Vec3 cameraUp);
    void drawTextMeshes(const Mat4& viewProj);

    // ==== UI ====
    void drawUI(World& world);
    void drawImage(const Image& image, const Mat4& pixels, const UIDrawItem& item);
    TextLayout layoutText(const Text& text, const UIDrawItem& item) const;
    const Text* caretLabel(World& world, TextInput* focused);
    void drawCaret(const Text& text, const TextLayout& layout, const Mat4& pixels);

    // ==== Primitives ====
    const GpuMesh* upload(const std::shared_ptr<const Mesh>& mesh);
    const GpuMesh* upload(const SkinnedMeshRenderer& renderer);
    static void fill(GpuMesh& gpu, const Mesh& mesh, const std::vector<float>& weights);
    static void release(const GpuMesh& gpu);
    GLuint upload(const std::shared_ptr<const Texture>& texture);
    void drawQuad(const QuadBatch::Quad& quad);
    void drawGlyphs(std::string_view text, const TextLayout& layout, const Mat4& toClip,
                    Color color);

    World* world_;
    bool ready_ = false;
    GlProgram meshProgram_;
    QuadBatch quads_;
    FontAtlas font_;
    GLuint fontTexture_ = 0;
    GLuint whiteTexture_ = 0;
    GLuint instanceVbo_ = 0;  // this batch's model matrices and colours
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<uint64_t, SkinnedSlot> skinned_;  // by the renderer's handle
    std::unordered_map<const Texture*, GpuTexture> textures_;
    // This frame's drawn components, gathered by collect.
    std::vector<SceneObject*> drawn_;
    // This frame's mesh batches (20 floats an instance) and the renderers drawn alone.
    std::map<BatchKey, std::vector<float>> batches_;
    std::vector<Single> singles_;
    int drawCalls_ = 0;
    int drawCallsLastFrame_ = 0;
    // The caret's blink starts over when the focused input or its text changes.
    Ref<TextInput> caretInput_;
    std::string caretText_;
    double caretSince_ = 0.0;  // unscaled seconds
};

}  // namespace engine
