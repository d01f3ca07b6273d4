// Textures draw a glyph of an icon font over their shape, centred and sized to
// the shape, optionally crossed out by a slash; a font that cannot be read leaves
// the plain shape and says why.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"

using engine::Color;
using engine::Texture;
using engine::TextureShape;

namespace {

constexpr const char* kIconFont = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
constexpr int kSquare = 0xf0c8;  // a filled square with rounded corners
constexpr int kGear = 0xf013;

// Makes `t` a 64 x 64 transparent texture showing `glyph` in red over 0.5 of its side.
void makeIcon(Texture& t, int glyph) {
    t.width = 64;
    t.height = 64;
    t.color = Color::clear();
    t.glyphFont = kIconFont;
    t.glyph = glyph;
    t.glyphColor = {1, 0, 0, 1};
    t.glyphSize = 0.5f;
}

const uint8_t* pixel(const Texture& t, int x, int y) {
    return &t.pixels()[static_cast<std::size_t>((y * t.pixelWidth() + x) * 4)];
}

}  // namespace

TEST(TextureGlyph, AGlyphIsDrawnCentredInItsColourAndSizedToTheShape) {
    Texture square;
    makeIcon(square, kSquare);
    EXPECT_EQ(square.problem(), "");
    EXPECT_EQ(pixel(square, 32, 32)[0], 255);
    EXPECT_EQ(pixel(square, 32, 32)[3], 255) << "the centre is inked";
    EXPECT_GT(pixel(square, 20, 44)[3], 200) << "inside the half-side box";
    EXPECT_EQ(pixel(square, 10, 32)[3], 0) << "outside the half-side box";
    EXPECT_EQ(pixel(square, 32, 54)[3], 0) << "outside the half-side box";

    Texture gear;
    makeIcon(gear, kGear);
    int inked = 0;
    for (std::size_t i = 3; i < gear.pixels().size(); i += 4) {
        inked += gear.pixels()[i] > 128;
    }
    EXPECT_GT(inked, 400);
    EXPECT_LT(inked, 32 * 32) << "a gear inks less than its whole box";
}

TEST(TextureGlyph, AGlyphLiesOverTheShapeAndASlashCutsThroughIt) {
    Texture disc;
    makeIcon(disc, kSquare);
    disc.shape = TextureShape::Circle;
    disc.color = {0, 0, 1, 1};
    EXPECT_EQ(pixel(disc, 32, 32)[0], 255) << "the glyph covers the disc";
    EXPECT_EQ(pixel(disc, 32, 32)[2], 0);
    EXPECT_EQ(pixel(disc, 32, 4)[2], 255) << "the disc shows around the glyph";

    disc.slash = true;
    EXPECT_EQ(pixel(disc, 32, 32)[0], 255) << "the bar runs through the centre";
    // Beside the bar, across the diagonal, the glyph is cut away to the disc.
    EXPECT_EQ(pixel(disc, 34, 34)[2], 255);
    EXPECT_EQ(pixel(disc, 34, 34)[0], 0);
    EXPECT_EQ(pixel(disc, 42, 42)[0], 255) << "the glyph resumes past the cut";
}

TEST(TextureGlyph, AnUnreadableFontOrMissingCharacterLeavesThePlainShape) {
    struct Case {
        const char* font;
        int glyph;
        const char* named;
    };
    for (const Case& c : {Case{"/nonexistent/icons.ttf", kGear, "/nonexistent/icons.ttf"},
                          Case{kIconFont, 0x10FFF0, "1114096"}}) {
        SCOPED_TRACE(c.font);
        Texture t;
        makeIcon(t, c.glyph);
        t.glyphFont = c.font;
        t.shape = TextureShape::Circle;
        t.color = {0, 0, 1, 1};
        EXPECT_EQ(pixel(t, 32, 32)[2], 255) << "the disc is drawn";
        EXPECT_EQ(pixel(t, 32, 32)[0], 0) << "without a glyph";
        EXPECT_NE(t.problem().find(c.named), std::string::npos) << t.problem();
    }
    Texture tiny;
    makeIcon(tiny, kGear);
    tiny.glyphSize = 0;
    EXPECT_EQ(pixel(tiny, 32, 32)[3], 0) << "a glyph under a pixel is left out";
    EXPECT_NE(tiny.problem().find("glyphSize"), std::string::npos) << tiny.problem();
}
