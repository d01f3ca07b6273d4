// QuadBatch: every textured square the renderer draws (sprites, particles, glyphs
// of text meshes and UI texts, UI images) gathered into as few draw calls as the
// textures allow.
//
// Design note. Quads are turned into clip space on the CPU and appended to one
// vertex stream; a run of quads is drawn in one call until a quad samples another
// texture than the run, or the caller flushes (before it changes depth state or
// draws something else). Glyphs sample the font atlas, which stays bound on a
// second texture unit, so they join any run: all the text meshes of a frame take
// one call, and a UI of plain images and texts another. Inside a call the quads
// are blended in the order added, the same picture as one call per quad.
#pragma once

#include <string>
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlProgram.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"

namespace engine {

class QuadBatch {
  public:
    // How a quad's colour is filled in.
    enum class Fill : int {
        Whole = 0,       // all of it
        Horizontal = 1,  // the left `amount` of it
        Radial = 2,      // a clockwise slice of `amount` turns from its top
    };

    // One quad: a rect of a plane, where that plane goes, what it samples, how it is filled.
    struct Quad {
        Mat4 matrix;                   // the rect's plane to clip space
        float rect[4] = {0, 0, 1, 1};  // x, y, width, height in that plane
        GLuint texture = 0;            // sampled texture; 0 with `glyph`
        bool glyph = false;            // samples the font atlas (coverage) instead
        float uv[4] = {0, 0, 1, 1};    // uv of the rect's corners (min, max)
        Color color;                   // tint
        Fill fill = Fill::Whole;       // what part of the rect shows
        float amount = 1.0f;           // the fill's share, in [0, 1]
    };

    // Compiles the quad program; needs a current OpenGL 3.3 context.
    QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    const std::string& problem() const { return program_.problem(); }  // why it cannot draw, or ""
    // Sets the font atlas glyph quads sample (a one-channel coverage texture).
    void setFontTexture(GLuint texture) { fontTexture_ = texture; }
    // Queues `quad`; a quad that cannot join the queued run draws that run first.
    // Returns the draw calls this made (0 or 1).
    int add(const Quad& quad);
    // Draws the queued run; returns the draw calls this made (0 or 1).
    int flush();

  private:
    static constexpr int kFloatsPerVertex = 15;

    void growIndices(std::size_t quads);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLuint fontTexture_ = 0;
    GLuint runTexture_ = 0;         // the queued run's texture, 0 while it has only glyphs
    std::vector<float> vertices_;   // the queued run, four vertices a quad
    std::size_t indexedQuads_ = 0;  // quads the index buffer covers
};

}  // namespace engine
