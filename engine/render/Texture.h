// Texture: a procedurally drawn image (a solid colour, a gradient, a circle, a ring,
// a rounded rectangle or the cracks of broken glass), so the game needs no binary art.
//
// Design note. The recipe is plain data, set from asset files or code. pixels()
// draws it on first use and again whenever the recipe changed since; revision()
// counts the drawings, so the renderer uploads a texture anew only when it moved
// on. Pixels are RGBA with 8 bits a channel, rows from the bottom up, the layout
// the renderer uploads as is. Shapes are drawn from a signed distance with a
// one-pixel soft edge, so small icons stay smooth.
//
// Any shape may carry a glyph: one character of a font file (an icon font's
// picture) drawn over the shape, centred, in `glyphColor`, its inked box
// `glyphSize` of the shorter side long; `slash` crosses it out with a diagonal bar
// (an "off" switch) cut clear of the glyph. A font that cannot be read, or lacks
// the character, leaves the plain shape and says why in problem().
//
// Cracks are jagged lines that wander out from the centre, each with a few short
// branches, drawn from a small generator of our own seeded by `seed`: the same
// recipe draws the same cracks on every platform (library distributions may not).
// More cracks of one seed keep the fewer ones' lines and add new ones, so the
// stages of a breaking pane grow on one another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"

namespace engine {

// What a texture draws; in files, its integer value.
enum class TextureShape {
    Solid = 0,        // `color` everywhere
    Gradient = 1,     // `color` at the bottom (left) to `background` at the top (right)
    Circle = 2,       // a disc touching the shorter side
    Ring = 3,         // a circle's outline, `thickness` wide
    RoundedRect = 4,  // the whole image with `cornerRadius` corners
    Cracks = 5,       // `cracks` jagged lines from the centre, with branches, in `color`
};

// The values a texture is drawn from.
struct TextureRecipe {
    int width = 64;                            // pixels, clamped to [1, Texture::kMaxSize]
    int height = 64;                           // pixels, clamped to [1, Texture::kMaxSize]
    TextureShape shape = TextureShape::Solid;  // what is drawn
    Color color = Color::white();              // the shape's fill, the gradient's start
    Color background = Color::clear();         // around the shape, the gradient's end
    bool horizontal = false;                   // gradients run left to right
    float thickness = 0.25f;                   // ring width as a share of its outer radius
    float cornerRadius = 8.0f;                 // rounded-rectangle corners, in pixels
    int seed = 0;                              // which cracks are drawn
    int cracks = 6;         // crack lines from the centre, clamped to [0, Texture::kMaxCracks]
    std::string glyphFont;  // font file the glyph is drawn from
    int glyph = 0;          // character code drawn over the shape; 0: none
    Color glyphColor = Color::white();  // the glyph's and the slash's colour
    float glyphSize = 0.6f;             // the glyph's inked box, share of the shorter side
    bool slash = false;                 // a diagonal bar crosses the glyph out
    bool operator==(const TextureRecipe&) const = default;
};

class Texture final : public Asset, public TextureRecipe {
    ENGINE_ASSET(Texture)

  public:
    // Largest side drawn; bigger sizes are clamped to it.
    static constexpr int kMaxSize = 4096;
    // Most crack lines one texture draws; more are clamped to it.
    static constexpr int kMaxCracks = 64;

    // The renderer tiles the texture beyond [0, 1] coordinates (else it clamps).
    bool repeat = false;

    // Width of pixels() (the recipe's width, clamped).
    int pixelWidth() const;
    // Height of pixels() (the recipe's height, clamped).
    int pixelHeight() const;
    // RGBA bytes, rows bottom-up, drawn from the current recipe.
    const std::vector<uint8_t>& pixels() const;
    // How many times the pixels were drawn; a change means "upload again".
    int revision() const { return revision_; }
    // Why the last drawing left out its glyph, or "".
    const std::string& problem() const { return problem_; }

    // Fields in files: the recipe's names and "repeat".
    static void describe(FieldTable<Texture>& f);

  private:
    void draw() const;
    void drawGlyph() const;

    mutable std::vector<uint8_t> pixels_;
    mutable TextureRecipe drawn_;
    mutable int revision_ = 0;
    mutable std::string problem_;
};

}  // namespace engine
