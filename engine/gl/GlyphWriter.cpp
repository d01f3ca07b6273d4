#include "engine/gl/GlyphWriter.h"

namespace engine {

int GlyphWriter::add(QuadBatch& quads, std::string_view text, const Layout& layout,
                     const Mat4& toClip, Color color) const {
    QuadBatch::Quad quad;
    quad.matrix = toClip;
    quad.glyph = true;
    quad.color = color;
    int calls = 0;
    float w = static_cast<float>(font_.width()), h = static_cast<float>(font_.height());
    float baseline = layout.y - layout.scale * static_cast<float>(font_.ascent(layout.face));
    for (std::string_view line : splitLines(text)) {
        float width = layout.scale * static_cast<float>(font_.lineWidth(line, layout.face));
        float share = static_cast<float>(static_cast<int>(layout.alignment)) * 0.5f;
        float pen = layout.x - width * share;
        for (char c : line) {
            const FontAtlas::Glyph& g = font_.glyph(c, layout.face);
            quad.rect[0] = pen + layout.scale * static_cast<float>(g.left);
            quad.rect[1] = baseline + layout.scale * static_cast<float>(g.top - g.height);
            quad.rect[2] = layout.scale * static_cast<float>(g.width);
            quad.rect[3] = layout.scale * static_cast<float>(g.height);
            quad.uv[0] = static_cast<float>(g.x) / w;
            quad.uv[1] = static_cast<float>(g.y) / h;
            quad.uv[2] = static_cast<float>(g.x + g.width) / w;
            quad.uv[3] = static_cast<float>(g.y + g.height) / h;
            if (g.width > 0) {
                calls += quads.add(quad);
            }
            pen += layout.scale * static_cast<float>(g.advance);
        }
        baseline -= layout.scale * static_cast<float>(font_.lineHeight(layout.face));
    }
    return calls;
}

}  // namespace engine
