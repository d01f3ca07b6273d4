/*
 * Turns lines of text into atlas quads with a pen that moves right by each glyph's advance and a
 * baseline that steps down per line. The constructor copies every face's measures into metrics_
 * once, for layout code to read through metrics(). add() measures with the atlas itself, so both
 * views rest on the same font data.
 */
#include "engine/gl/GlyphWriter.h"

namespace engine {

GlyphWriter::GlyphWriter(const FontAtlas& font) : font_(font) {
    for (int index = 0; index < kFontFaceCount; ++index) {
        auto face = static_cast<FontFace>(index);
        FontMetrics& m = metrics_[static_cast<std::size_t>(index)];
        m.pixelSize = font.pixelSize();
        m.lineHeight = font.lineHeight(face);
        for (char c = FontMetrics::kFirst; c <= FontMetrics::kLast; ++c) {
            m.advances[static_cast<std::size_t>(c - FontMetrics::kFirst)] =
                font.glyph(c, face).advance;
        }
    }
}

// A face outside the table falls back to entry 0; a negative value turns into a huge index in the
// cast and is caught too.
const FontMetrics& GlyphWriter::metrics(FontFace face) const {
    auto index = static_cast<std::size_t>(face);
    return metrics_[index < metrics_.size() ? index : 0];
}

int GlyphWriter::add(QuadBatch& quads, const std::vector<std::string>& lines, const Layout& layout,
                     const Mat4& toClip, Color color) const {
    QuadBatch::Quad quad;
    quad.matrix = toClip;
    quad.glyph = true;
    quad.color = color;
    int calls = 0;
    float w = static_cast<float>(font_.width()), h = static_cast<float>(font_.height());
    // The anchor is the top of the first line and y grows upwards, so the baseline lies one scaled
    // ascent below: y 10, scale 0.5 and ascent 20 give 0.
    float baseline = layout.y - layout.scale * static_cast<float>(font_.ascent(layout.face));
    // Alignment values 0, 1 and 2 become shares 0, 0.5 and 1 of the line's width; with x 100 and
    // width 40 the pen starts at 100, 80 or 60.
    float share = static_cast<float>(static_cast<int>(layout.alignment)) * 0.5f;
    for (const std::string& line : lines) {
        float width = layout.scale * static_cast<float>(font_.lineWidth(line, layout.face));
        float pen = layout.x - width * share;
        for (char c : line) {
            const FontAtlas::Glyph& g = font_.glyph(c, layout.face);
            quad.rect[0] = pen + layout.scale * static_cast<float>(g.left);
            // A glyph's top is measured up from the baseline, so top 3 and height 5 put the lower
            // edge at -2, a descender.
            quad.rect[1] = baseline + layout.scale * static_cast<float>(g.top - g.height);
            quad.rect[2] = layout.scale * static_cast<float>(g.width);
            quad.rect[3] = layout.scale * static_cast<float>(g.height);
            quad.uv[0] = static_cast<float>(g.x) / w;
            quad.uv[1] = static_cast<float>(g.y) / h;
            quad.uv[2] = static_cast<float>(g.x + g.width) / w;
            quad.uv[3] = static_cast<float>(g.y + g.height) / h;
            // A glyph without width, such as a blank, adds no quad but still moves the pen below.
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
