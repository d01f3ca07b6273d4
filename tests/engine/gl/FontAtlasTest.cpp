// The font atlas packs every face into one coverage image; a face whose file is
// missing borrows the regular face, and only a missing regular face leaves
// nothing to draw.
#include "engine/gl/FontAtlas.h"

#include <gtest/gtest.h>

#include <numeric>

using engine::FontAtlas;
using engine::FontFace;

namespace {

// Tests look for this path in the reported texts, so a message has to name the file that failed.
constexpr const char* kMissing = "/nonexistent/NoSuchFont.ttf";

// The coverage summed over one glyph's rectangle of the atlas.
long inkOf(const FontAtlas& atlas, const FontAtlas::Glyph& g) {
    // Coverage is stored row by row, width() values to a row. The running sum is a long and is
    // passed back in as the start value, so it carries over from row to row.
    long ink = 0;
    for (int y = g.y; y < g.y + g.height; ++y) {
        const auto* row = atlas.coverage().data() + static_cast<std::size_t>(y) * atlas.width();
        ink = std::accumulate(row + g.x, row + g.x + g.width, ink);
    }
    return ink;
}

}  // namespace

TEST(FontAtlas, BothFacesShareOneImageEachWithItsOwnGlyphs) {
    FontAtlas atlas;
    ASSERT_EQ(atlas.problem(), "");
    // The message calls front() only when the check fails, and then the list is not empty.
    ASSERT_TRUE(atlas.fallbacks().empty()) << atlas.fallbacks().front();
    const FontAtlas::Glyph& regular = atlas.glyph('W', FontFace::Regular);
    const FontAtlas::Glyph& display = atlas.glyph('W', FontFace::Display);
    // Glyphs may share a row or a column of the image; only the same x and y together would mean
    // the same place.
    EXPECT_FALSE(regular.x == display.x && regular.y == display.y)
        << "the display face has glyphs of its own";
    EXPECT_GT(inkOf(atlas, regular), 0);
    EXPECT_GT(inkOf(atlas, display), 0) << "the display glyph is drawn into the shared image";
    EXPECT_LE(display.y + display.height, atlas.height());
    EXPECT_NE(atlas.lineWidth("Weapon Power", FontFace::Display),
              atlas.lineWidth("Weapon Power", FontFace::Regular));
}

TEST(FontAtlas, AMissingDisplayFontFallsBackToTheRegularFace) {
    // The files are given in the order regular, display.
    FontAtlas atlas({FontAtlas::kDefaultFont, kMissing});
    EXPECT_EQ(atlas.problem(), "") << "the regular face still draws";
    ASSERT_EQ(atlas.fallbacks().size(), 1u);
    EXPECT_NE(atlas.fallbacks()[0].find(kMissing), std::string::npos) << atlas.fallbacks()[0];
    for (char c : {'A', '7', '?'}) {
        const FontAtlas::Glyph& regular = atlas.glyph(c, FontFace::Regular);
        const FontAtlas::Glyph& display = atlas.glyph(c, FontFace::Display);
        // Equal positions show that the display face uses the regular face's own glyph rectangles
        // rather than a second copy in the image.
        EXPECT_EQ(display.x, regular.x) << c;
        EXPECT_EQ(display.y, regular.y) << c;
        EXPECT_GT(inkOf(atlas, display), 0) << c;
    }
    EXPECT_EQ(atlas.lineHeight(FontFace::Display), atlas.lineHeight(FontFace::Regular));
}

TEST(FontAtlas, AMissingRegularFontLeavesNothingToDraw) {
    // The fallback goes one way: a display font that can be loaded does not stand in for the
    // regular one.
    FontAtlas atlas({kMissing, FontAtlas::kDisplayFont});
    EXPECT_NE(atlas.problem().find(kMissing), std::string::npos) << atlas.problem();
    EXPECT_EQ(atlas.lineHeight(), 0);
}
