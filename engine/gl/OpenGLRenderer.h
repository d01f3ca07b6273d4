// OpenGLRenderer: draws the world at the end of every frame into the current
// OpenGL 3.3 context: the main camera's view of the scene (meshes with every
// material slot and their outlines, skinned meshes deformed by their blend shapes
// and bones, particles, text meshes, sprites and world canvases), then the screen
// UI on top with the focused text input's caret.
//
// Design note. The renderer is a thin system over its passes, drawn in this order:
// MeshPass (opaque batches, then every other slot), WorldQuadPass (particles and
// text meshes, writing depth; then sprites by sortingOrder, not writing depth),
// the world canvases of UIPass (depth-tested, not writing depth), and the screen
// UI of UIPass (no depth). The scene's components come from the world's
// RenderList, so a frame never walks the scene; the uploads are GpuCache's, kept
// between frames and redone only when an asset's revision (or a skinned
// renderer's weights) moves on. Every square goes through one QuadBatch, one call
// for each run sharing a texture, flushed where the depth state changes. Drawing
// leaves the world as it is (it lays the UI out again, as every frame's drawing
// does), so it may also run while a scene loads (see
// Window::keepAliveWhileLoading). The window or screenshot code owns the context;
// it must be current for the renderer's whole life.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlyphWriter.h"
#include "engine/gl/GpuCache.h"
#include "engine/gl/MeshPass.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/UIPass.h"
#include "engine/gl/WorldQuadPass.h"
#include "engine/scene/System.h"

namespace engine {

class World;

class OpenGLRenderer final : public System {
  public:
    // Draws after every other end-of-frame step.
    static constexpr int kRank = SystemRank::kPresentation;
    // One blink of the caret, shown for its first half.
    static constexpr double kCaretPeriod = UIPass::kCaretPeriod;

    // Compiles the shaders and rasterises the font faces; problems (and faces
    // falling back to the default font) are logged to `world`.
    explicit OpenGLRenderer(World& world,
                            const FontAtlas::Files& fonts = FontAtlas::defaultFiles());
    OpenGLRenderer(const OpenGLRenderer&) = delete;
    OpenGLRenderer& operator=(const OpenGLRenderer&) = delete;

    // Draws the frame.
    void onEndFrame(World& world) override;
    // The drawn frame's pixels, RGBA rows bottom-up, the screen's size.
    std::vector<uint8_t> readPixels(World& world) const;
    // Draw calls the last drawn frame made: one per batch of alike meshes, mesh
    // drawn on its own and rim, and one per run of quads sharing a texture.
    int drawCallsLastFrame() const { return drawCallsLastFrame_; }
    // Vertex buffers the last drawn frame uploaded (new or changed meshes, skinned
    // renderers whose mesh or weights changed).
    int vertexUploadsLastFrame() const { return vertexUploadsLastFrame_; }

  private:
    int drawScene(World& world);
    void logTextureProblems(World& world);

    bool ready_ = false;
    FontAtlas font_;
    QuadBatch quads_;
    GpuCache cache_;
    GlyphWriter glyphs_;
    MeshPass meshes_;
    WorldQuadPass worldQuads_;
    UIPass ui_;
    std::set<std::string> loggedProblems_;  // texture problems already logged, each once
    int drawCallsLastFrame_ = 0;
    int vertexUploadsLastFrame_ = 0;
};

}  // namespace engine
