// GlyphWriter: turns laid-out lines of text into glyphs of the font atlas and adds
// them to a QuadBatch, for text meshes, UI texts and texts on world canvases alike.
// It also measures each face of the atlas into FontMetrics, which is what texts
// are laid out (wrapped, auto-sized) with, so the lines drawn are the lines measured.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/gl/FontAtlas.h"
#include "engine/gl/QuadBatch.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/TextMesh.h"

namespace engine {

class GlyphWriter {
  public:
    // Where lines go: the anchor (left, centre or right of the lines as aligned;
    // the top of the first line) and the size, in the plane's units.
    struct Layout {
        float x = 0, y = 0;  // anchor
        float scale = 1;     // plane units per atlas pixel
        TextAlignment alignment = TextAlignment::Center;
        FontFace face = FontFace::Regular;  // the typeface
    };

    // Measures every face of `font`, which must outlive the writer.
    explicit GlyphWriter(const FontAtlas& font);

    const FontAtlas& font() const { return font_; }        // the atlas laid out in
    bool ready() const { return font_.lineHeight() > 0; }  // false when the font failed
    // The measures of `face`, to lay texts drawn in it out with.
    const FontMetrics& metrics(FontFace face) const;
    // Adds a quad per visible glyph of `lines`, one line height apart downwards, in
    // the plane `toClip` maps to clip space; returns the draw calls that made.
    int add(QuadBatch& quads, const std::vector<std::string>& lines, const Layout& layout,
            const Mat4& toClip, Color color) const;

  private:
    const FontAtlas& font_;
    std::array<FontMetrics, kFontFaceCount> metrics_{};
};

}  // namespace engine
