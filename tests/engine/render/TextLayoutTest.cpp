// Texts laid out in a box: wrapping at spaces, explicit line breaks, auto-size
// between the smallest and the largest size, and the fit they report, in the
// even font (at size 10 a character takes 6 box units and a line 12).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "tests/support/EvenFont.h"

namespace {

using engine::TextFit;
using engine::Vec2;

engine::TextLayout layOut(const std::string& text, float size, const TextFit& fit, Vec2 box) {
    return engine::layOutText(test::evenFont(), text, size, 10.0f, fit, box);
}

struct WrapCase {
    const char* text;
    float width;  // box width at size 10 (6 units a character)
    std::vector<std::string> lines;
    bool fits;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksAtSpacesWithinTheWidthAndKeepsExplicitBreaks) {
    const WrapCase& c = GetParam();
    engine::TextLayout layout = layOut(c.text, 10, {.wrap = true}, {c.width, 0});
    EXPECT_EQ(layout.lines, c.lines);
    EXPECT_EQ(layout.fits, c.fits);
    EXPECT_FLOAT_EQ(layout.height, 12.0f * static_cast<float>(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(
    TextLayout, Wrapping,
    ::testing::Values(
        WrapCase{"one two three", 50, {"one two", "three"}, true},
        WrapCase{"one two three", 42, {"one two", "three"}, true},  // exactly 7 characters
        WrapCase{"one two three", 41, {"one", "two", "three"}, true},
        WrapCase{"tap\nto play now", 50, {"tap", "to play", "now"}, true},
        WrapCase{"aaaa  bbbb", 30, {"aaaa", "bbbb"}, true},  // the spaces at a break go
        WrapCase{"a  b", 100, {"a  b"}, true},               // the others stay
        WrapCase{"  indented", 100, {"  indented"}, true},
        WrapCase{"unbreakable xy", 30, {"unbreakable", "xy"}, false},  // 66 wide: overflows
        WrapCase{"", 30, {""}, true}, WrapCase{"a\n\nb", 30, {"a", "", "b"}, true},
        WrapCase{"no box to wrap in", 0, {"no box to wrap in"}, true}));

TEST(TextLayout, WithoutFitTheTextKeepsItsSizeAndSaysWhenItOverflows) {
    engine::TextLayout wide = layOut("abcdefghij", 10, {}, {50, 100});
    EXPECT_EQ(wide.lines, std::vector<std::string>{"abcdefghij"});
    EXPECT_FLOAT_EQ(wide.size, 10.0f);
    EXPECT_FLOAT_EQ(wide.width, 60.0f);
    EXPECT_FALSE(wide.fits);

    EXPECT_FALSE(layOut("a\nb", 10, {}, {100, 20}).fits);  // 24 tall
    EXPECT_TRUE(layOut("a\nb", 10, {}, {100, 24}).fits);
    EXPECT_TRUE(layOut("abcdefghij", 10, {}, {0, 0}).fits);  // unbounded
}

TEST(TextLayout, AutoSizeTakesTheLargestSizeThatFits) {
    // 10 characters in 30 units: 3 units a character, size 5.
    engine::TextLayout shrunk =
        layOut("abcdefghij", 10, {.autoSize = true, .minSize = 2, .maxSize = 10}, {30, 100});
    EXPECT_TRUE(shrunk.fits);
    EXPECT_NEAR(shrunk.size, 5.0f, 0.01f);
    EXPECT_LE(shrunk.width, 30.001f);
    EXPECT_NEAR(shrunk.scale, 0.5f, 0.001f);
    EXPECT_NEAR(shrunk.lineHeight, 6.0f, 0.01f);

    // Height decides: 3 lines of 12 at size 10 in 18 units give size 5.
    engine::TextLayout low = layOut("a\nb\nc", 10, {.autoSize = true, .minSize = 1}, {100, 18});
    EXPECT_NEAR(low.size, 5.0f, 0.01f);
    EXPECT_TRUE(low.fits);
}

TEST(TextLayout, AutoSizeStartsFromTheLargestAndStopsAtTheSmallest) {
    // Room for size 20: the largest size wins over the text's own 10.
    EXPECT_FLOAT_EQ(layOut("abc", 10, {.autoSize = true, .maxSize = 20}, {100, 100}).size, 20.0f);
    // maxFontSize 0 is the text's own size; minFontSize 0 is half of the largest.
    engine::TextLayout floor = layOut("abcdefghij", 10, {.autoSize = true}, {6, 100});
    EXPECT_FLOAT_EQ(floor.size, 5.0f);
    EXPECT_FALSE(floor.fits);
    engine::TextLayout stuck =
        layOut("abcdefghij", 10, {.autoSize = true, .minSize = 8, .maxSize = 12}, {30, 100});
    EXPECT_FLOAT_EQ(stuck.size, 8.0f);
    EXPECT_FALSE(stuck.fits);
}

TEST(TextLayout, AutoSizeWrapsBeforeItShrinks) {
    // "play now" is 48 wide at size 10; wrapped it is two lines of 24 x 12.
    engine::TextLayout wrapped =
        layOut("play now", 10, {.autoSize = true, .minSize = 1, .wrap = true}, {30, 30});
    EXPECT_FLOAT_EQ(wrapped.size, 10.0f);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"play", "now"}));
    // Only 12 units tall: two lines would need size 5, one line fits at 6.25.
    engine::TextLayout oneLine =
        layOut("play now", 10, {.autoSize = true, .minSize = 1, .wrap = true}, {30, 12});
    EXPECT_TRUE(oneLine.fits);
    EXPECT_LE(oneLine.height, 12.001f);
    EXPECT_LE(oneLine.width, 30.001f);
    EXPECT_EQ(oneLine.lines.size(), 1u);
    EXPECT_NEAR(oneLine.size, 6.25f, 0.01f);
}

TEST(TextLayout, UnmeasuredFontsLayNothingOut) {
    engine::TextLayout none = engine::layOutText({}, "abc", 10, 10, {.autoSize = true}, {5, 5});
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(none.fits);
}

}  // namespace
