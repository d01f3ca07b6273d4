// GlyphWriter: lays lines of text out in glyphs of the font atlas and adds them
// to a QuadBatch, for text meshes, UI texts and texts on world canvases alike.
#pragma once

#include <string_view>

#include "engine/gl/FontAtlas.h"
#include "engine/gl/QuadBatch.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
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

    explicit GlyphWriter(const FontAtlas& font) : font_(font) {}

    const FontAtlas& font() const { return font_; }        // the atlas laid out in
    bool ready() const { return font_.lineHeight() > 0; }  // false when the font failed
    // Adds a quad per visible glyph of `text` ("\n" breaks lines), in the plane
    // `toClip` maps to clip space; returns the draw calls that made.
    int add(QuadBatch& quads, std::string_view text, const Layout& layout, const Mat4& toClip,
            Color color) const;

  private:
    const FontAtlas& font_;
};

}  // namespace engine
