/*
 * Sets up small textures as recipes of public fields and checks the bytes that pixels() gives
 * back. Each pixel takes four bytes, alpha last, and the rows run from the bottom up. Drawing
 * happens on demand: the fields are set first, and the next pixels() call draws again only if they
 * have changed, which revision() counts.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Texture;
using engine::TextureShape;

namespace {

// Alpha (0..255) of pixel (x, y).
int alphaAt(const Texture& t, int x, int y) {
    // With a width of 32, pixel (0, 16) has its alpha at byte (16 * 32 + 0) * 4 + 3 = 2051.
    return t.pixels()[static_cast<std::size_t>((y * t.pixelWidth() + x) * 4 + 3)];
}

struct ShapeCase {
    TextureShape shape;
    const char* name;
    int centre;  // alpha at the middle pixel
    int corner;  // alpha at the bottom-left pixel
    int edge;    // alpha at the middle of the left column
};

// A white shape on a clear 32 x 32 texture (edge pixels are a little soft).
const ShapeCase kShapes[] = {
    {TextureShape::Solid, "Solid", 255, 255, 255},
    {TextureShape::Circle, "Circle", 255, 0, 255},
    {TextureShape::Ring, "Ring", 0, 0, 255},
    {TextureShape::RoundedRect, "RoundedRect", 255, 0, 255},
};

}  // namespace

TEST(Texture, ShapesCoverTheirPixels) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        Texture t;
        t.width = 32;
        t.height = 32;
        t.shape = c.shape;
        EXPECT_NEAR(alphaAt(t, 16, 16), c.centre, 8);
        EXPECT_NEAR(alphaAt(t, 0, 0), c.corner, 8);
        EXPECT_NEAR(alphaAt(t, 0, 16), c.edge, 8) << "edges are soft, not cut";
    }
}

TEST(Texture, AGradientRunsEndToEndAndAChangedRecipeRedraws) {
    Texture t;
    t.width = 1;
    t.height = 5;
    t.shape = TextureShape::Gradient;
    t.color = Color::black();
    t.background = Color::white();
    EXPECT_EQ(t.pixels()[0], 0) << "bottom row: the start colour";
    // Row 2 of 5 lies halfway from black to white: 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(t.pixels()[2 * 4], 128);
    EXPECT_EQ(t.pixels()[4 * 4], 255) << "top row: the end colour";
    EXPECT_EQ(t.revision(), 1);
    t.pixels();
    EXPECT_EQ(t.revision(), 1) << "an unchanged recipe is not drawn again";
    // A height of 0 is a changed recipe too, so the pixels() call below draws a second time, as 1
    // x 1 pixel of 4 bytes.
    t.height = 0;
    EXPECT_EQ(t.pixels().size(), 4u) << "sizes clamp to one pixel";
    EXPECT_EQ(t.revision(), 2);
}

TEST(Texture, CracksFollowTheirSeedAndMoreCracksCoverMore) {
    auto cracked = [](int seed, int cracks) {
        Texture t;
        t.width = 128;
        t.height = 128;
        t.shape = TextureShape::Cracks;
        t.seed = seed;
        t.cracks = cracks;
        return t.pixels();
    };
    auto covered = [](const std::vector<uint8_t>& pixels) {
        int count = 0;
        // Starting at 3 in steps of 4 visits the alpha bytes alone, and even the faintest one
        // counts as covered.
        for (std::size_t i = 3; i < pixels.size(); i += 4) {
            count += pixels[i] > 0 ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(cracked(3, 6), cracked(3, 6)) << "a recipe always draws the same cracks";
    EXPECT_NE(cracked(3, 6), cracked(4, 6));
    const int few = covered(cracked(3, 2));
    const int many = covered(cracked(3, 12));
    EXPECT_GT(few, 0);
    EXPECT_GT(many, 2 * few);
    EXPECT_LT(many, 128 * 128 / 2) << "thin lines, most of the glass stays clear";
    EXPECT_EQ(covered(cracked(3, 0)), 0);
    const std::vector<uint8_t> fewer = cracked(3, 2);
    const std::vector<uint8_t> more = cracked(3, 12);
    // ASSERT stops at the first lost pixel, where EXPECT could print up to 16384 failures.
    for (std::size_t i = 3; i < fewer.size(); i += 4) {
        ASSERT_GE(more[i], fewer[i]) << "more cracks of one seed keep the fewer ones' lines";
    }
}
