/*
 * Turns quads into clip-space vertices on the CPU and draws them in runs that share one texture.
 * add() appends four vertices, first flushing the queued run if its texture differs; flush()
 * uploads the run, draws it with indices and empties the queue. The vertex layout is spelled out
 * in the shader inputs, the constructor's attribute sizes and add()'s float list, and these must
 * change together with kFloatsPerVertex.
 */
#include "engine/gl/QuadBatch.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// A vertex: clip position, uv, place in the quad (for fills), colour, then the
// glyph flag, fill kind and fill amount.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aFill;
out vec2 vUv;
out vec2 vLocal;
flat out vec4 vColor;
flat out vec3 vFill;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vFill = aFill;
    gl_Position = aClip;
})";

// Fill 1 keeps the left share of the quad; fill 2 a clockwise slice from the top.
const char* const kFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
flat in vec4 vColor;
flat in vec3 vFill;
uniform sampler2D uTexture;
uniform sampler2D uFont;
out vec4 outColor;
void main() {
    int fill = int(vFill.y + 0.5);
    if (fill == 1 && vLocal.x > vFill.z) discard;
    if (fill == 2) {
        vec2 d = vLocal - 0.5;
        float turn = atan(d.x, d.y) / 6.28318531;
        if (turn < 0.0) turn += 1.0;
        if (turn > vFill.z) discard;
    }
    vec4 t = vFill.x > 0.5 ? vec4(1.0, 1.0, 1.0, texture(uFont, vUv).r) : texture(uTexture, vUv);
    outColor = vColor * t;
    if (outColor.a <= 0.0) discard;
})";

constexpr int kCorners = 4;
constexpr int kIndicesPerQuad = 6;

}  // namespace

QuadBatch::QuadBatch() : program_("quad", kVertex, kFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this index buffer binding, so flush() need only bind vao_ to
    // draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    // Floats per attribute, in shader location order. They sum to kFloatsPerVertex (15) and give
    // offsets 0, 4, 6, 8 and 12.
    const int sizes[5] = {4, 2, 2, 4, 3};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[i]);
    }
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

int QuadBatch::add(const Quad& quad) {
    int calls = 0;
    if (!quad.glyph) {
        // A run texture of 0 means glyphs alone so far, so the first textured quad adopts the run
        // instead of ending it. Glyph quads skip this block and leave the run's texture alone.
        if (runTexture_ != 0 && runTexture_ != quad.texture) {
            calls = flush();
        }
        runTexture_ = quad.texture;
    }
    const Mat4& m = quad.matrix;
    float glyph = quad.glyph ? 1.0f : 0.0f;
    float fill = static_cast<float>(static_cast<int>(quad.fill));
    for (int corner = 0; corner < kCorners; ++corner) {
        // The corner's low bit picks x and its high bit y: corner 2 is (0, 1). With rect {10, 20,
        // 30, 40}, corner 3 lands on (40, 60).
        float cx = static_cast<float>(corner & 1), cy = static_cast<float>(corner >> 1);
        float x = quad.rect[0] + cx * quad.rect[2];
        float y = quad.rect[1] + cy * quad.rect[3];
        float clip[4];
        for (int row = 0; row < 4; ++row) {
            // The rect lies in its plane at z = 0, so the matrix's third column drops out. The w
            // row is kept, leaving the perspective divide to the GPU.
            clip[row] = m.at(row, 0) * x + m.at(row, 1) * y + m.at(row, 3);
        }
        float u = cx > 0.0f ? quad.uv[2] : quad.uv[0];
        float v = cy > 0.0f ? quad.uv[3] : quad.uv[1];
        const Color& c = quad.color;
        vertices_.insert(vertices_.end(), {clip[0], clip[1], clip[2], clip[3], u, v, cx, cy, c.r,
                                           c.g, c.b, c.a, glyph, fill, quad.amount});
    }
    return calls;
}

int QuadBatch::flush() {
    if (vertices_.empty()) {
        return 0;
    }
    // Two queued quads hold 120 floats: 120 / (15 * 4) = 2, drawn with 12 indices.
    std::size_t quads = vertices_.size() / (kFloatsPerVertex * kCorners);
    glBindVertexArray(vao_);
    // Must follow the vao_ bind, because binding the index buffer changes whichever vertex array
    // is current.
    growIndices(quads);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    program_.use();
    program_.set("uTexture", 0);
    program_.set("uFont", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Unit 0 is selected last, so it is the active unit again when flush() returns, as onEndFrame
    // set it.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, runTexture_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * kIndicesPerQuad), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
    vertices_.clear();
    // Forgets the texture so that the next run may start with any texture, or with glyphs.
    runTexture_ = 0;
    return 1;
}

// Two triangles a quad over its corners (0, 0), (1, 0), (0, 1), (1, 1); the buffer
// only grows, so a steady frame uploads no indices.
void QuadBatch::growIndices(std::size_t quads) {
    if (quads <= indexedQuads_) {
        return;
    }
    // Growing at least twofold keeps rebuilds rare: with 10 quads covered, asking for 12 builds
    // 20, and asking for 25 builds 25.
    std::size_t count = std::max(quads, indexedQuads_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(count * kIndicesPerQuad);
    for (std::size_t q = 0; q < count; ++q) {
        auto base = static_cast<uint32_t>(q * kCorners);
        // The second quad has base 4 and gets 4, 5, 6, 6, 5, 7; the two triangles share the
        // diagonal.
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexedQuads_ = count;
}

}  // namespace engine
