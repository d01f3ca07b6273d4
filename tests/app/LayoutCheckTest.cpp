// The layout check: the scanner lists a text that overflows its rect, meets
// another text, is covered by an image above it or straddles the edge of an image
// below its background, and lets a label sit on its button, a drop shadow under
// its words and anything hidden under the background be; texts on panels in the
// world are held to their boxes only. The shipped panels list nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/LayoutCheck.h"
#include "app/LayoutScanner.h"
#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlyphWriter.h"
#include "engine/script/HeadlessGame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIRig.h"

namespace {

using engine::Vec2;

// The scanner measures through the glyph writer, which in turn uses the font, so the members must
// stay declared in this order: C++ builds them top to bottom. GoogleTest makes a new fixture for
// each test, so the texts and images of one test do not reach the next.
class LayoutScannerTest : public ::testing::Test {
  protected:
    engine::FontAtlas font;
    engine::GlyphWriter glyphs{font};
    app::LayoutScanner scanner{glyphs};
    test::UIRig ui;

    // A fatal failure here keeps the test body from running, so a font that did not load shows up
    // as itself and not as wrong text sizes.
    void SetUp() override { ASSERT_EQ(font.problem(), ""); }

    engine::Image& image(const char* name, Vec2 at, Vec2 size,
                         engine::SceneObject* parent = nullptr, float alpha = 1.0f) {
        auto& i = ui.rect(name, at, size, parent).object().addComponent<engine::Image>();
        i.setColor({1, 1, 1, alpha});
        return i;
    }

    engine::Text& text(const char* name, const char* words, Vec2 at, Vec2 size,
                       engine::SceneObject* parent = nullptr, float fontSize = 60) {
        auto& t = ui.rect(name, at, size, parent).object().addComponent<engine::Text>();
        t.setText(words);
        t.setFontSize(fontSize);
        return t;
    }

    // The problems as "path: what" lines.
    std::vector<std::string> problems() {
        std::vector<std::string> lines;
        // Scans the world anew on each call, so a test can change a text or add an image and ask
        // again.
        for (const app::LayoutProblem& p : scanner.scan(ui.world)) {
            lines.push_back(p.path + ": " + p.what);
        }
        return lines;
    }
};

// Does one of `lines` start with `path` and hold `what`?
bool listed(const std::vector<std::string>& lines, const std::string& path,
            const std::string& what) {
    for (const std::string& line : lines) {
        // The ": " closes the path: looking for Canvas/Small does not match a line about
        // Canvas/Small/Label.
        if (line.rfind(path + ": ", 0) == 0 && line.find(what) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(LayoutScannerTest, ALabelOnItsButtonOverAPanelIsNoFault) {
    engine::SceneObject& panel = image("Panel", {0, 0}, {1080, 1920}).object();
    engine::SceneObject& button = image("Button", {240, 800}, {600, 200}, &panel).object();
    text("Label", "Play", {0, 0}, {600, 200}, &button);
    text("Hint", "   ", {0, 0}, {10, 10}, &panel);  // nothing to see
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(LayoutScannerTest, AnOverflowingTextIsListedUntilItShrinksToFit) {
    engine::Text& title = text("Title", "Level Completed", {100, 1500}, {300, 100});
    EXPECT_TRUE(listed(problems(), "Canvas/Title", "overflows its box: 'Level Completed' takes"));

    // With 10 as its smallest size the title may shrink from 60 until it fits the 300 x 100 box;
    // with 50 below, it is still too large and the problem names that size.
    title.setFit({.autoSize = true, .minSize = 10});
    EXPECT_EQ(problems(), std::vector<std::string>{});

    title.setFit({.autoSize = true, .minSize = 50});
    EXPECT_TRUE(listed(problems(), "Canvas/Title", "at its smallest size 50"));

    // Wrapping may break the title at its space, so sizes between 30 and 40 are enough here
    // without going down to 10.
    title.setFit({.autoSize = true, .minSize = 30, .wrap = true});
    title.setFontSize(40);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(LayoutScannerTest, TextsThatMeetAreListedButAShadowOfTheSameWordsIsNot) {
    // Same words, 4 units apart each way: the scanner takes the pair for a title and its shadow.
    text("Shadow", "Paused", {300, 1000}, {480, 100});
    text("Title", "Paused", {304, 996}, {480, 100});
    EXPECT_EQ(problems(), std::vector<std::string>{});

    // The box of Money spans 960 to 1060 in y, Shadow's starts at 1000 and Title's at 996, so it
    // shares 60 units with one and 64 with the other, and its words differ from theirs. The
    // problem is listed under the text made earlier.
    text("Money", "1.5K", {300, 960}, {480, 100});
    std::vector<std::string> lines = problems();
    EXPECT_TRUE(listed(lines, "Canvas/Shadow", "overlaps the text Canvas/Money"));
    EXPECT_TRUE(listed(lines, "Canvas/Title", "overlaps the text Canvas/Money"));
    EXPECT_FALSE(listed(lines, "Canvas/Money", "overlaps"));  // each pair once
}

TEST_F(LayoutScannerTest, AnOpaqueImageAboveCoversATextAndASeeThroughOneDoesNot) {
    text("Label", "Coins", {100, 100}, {400, 100});
    image("Shade", {0, 0}, {1080, 1920}, nullptr, 0.5f);
    EXPECT_EQ(problems(), std::vector<std::string>{});

    // Made after the label, so it lies above it, and opaque: it hides x 150 to 250 of a label box
    // running from 100 to 500.
    image("Badge", {150, 100}, {100, 100});
    EXPECT_TRUE(listed(problems(), "Canvas/Label", "is covered by Canvas/Badge"));
}

TEST_F(LayoutScannerTest, ATextMayNotStraddleTheEdgeOfAnImageAboveItsBackground) {
    engine::SceneObject& bar = image("Bar", {0, 1000}, {1080, 60}).object();
    // The fill ends at x 540, and the badge spans 440 to 640, so the middle of the number sits
    // right on that edge. The badge comes after the fill and hides it, so the edge must not count
    // against the number.
    image("Fill", {0, 0}, {540, 60}, &bar);
    engine::SceneObject& badge = image("Badge", {440, -70}, {200, 200}, &bar).object();
    text("Number", "7", {0, 0}, {200, 200}, &badge);  // on the badge, which hides the fill
    EXPECT_EQ(problems(), std::vector<std::string>{});

    engine::SceneObject& small = image("Small", {100, 1400}, {120, 40}).object();
    text("Label", "Upgrade", {0, 0}, {120, 40}, &small, 40);
    // The icon covers x 600 to 680 while the price's box runs from 560 to 760, so the price
    // crosses the icon's edge without being its child.
    image("Icon", {600, 1380}, {80, 80});
    text("Price", "250", {560, 1380}, {200, 80}, nullptr, 60);
    std::vector<std::string> lines = problems();
    EXPECT_TRUE(listed(lines, "Canvas/Small/Label", "sticks out of Canvas/Small"));
    EXPECT_TRUE(listed(lines, "Canvas/Price", "straddles the edge of Canvas/Icon"));
}

TEST(LayoutCheck, ShippedPanelsListNothing) {
    engine::HeadlessGame game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes);
    game.world().log().setStderr(false);
    std::ostringstream out;
    EXPECT_EQ(app::checkLayout(game.world(), out), 0) << out.str();
    // The count of scenes is part of the expected text: a check that walked too few scenes could
    // also report 0 problems. Adding or removing a checked scene means changing the 12.
    EXPECT_NE(out.str().find("check-layout: 0 problems in 12 scenes"), std::string::npos)
        << out.str();
}

TEST_F(LayoutScannerTest, TextsOnPanelsInTheWorldAreCheckedForOverflowOnly) {
    engine::SceneObject& gate = ui.world.createObject("Gate Bar");
    auto& canvas = gate.addComponent<engine::Canvas>();
    canvas.setRenderMode(engine::CanvasRenderMode::WorldSpace);
    canvas.setReferenceResolution({400, 100});
    text("Level", "Level 12", {0, 0}, {120, 100}, &gate);
    text("Over", "12", {0, 0}, {120, 100}, &gate);
    std::vector<std::string> lines = problems();
    EXPECT_TRUE(listed(lines, "Gate Bar/Level", "overflows its box: 'Level 12'"));
    // Both texts have the same box, so on a screen canvas they could also be listed as
    // overlapping; the single line shows that only the overflow of 'Level 12' counts here.
    EXPECT_EQ(lines.size(), 1u);
}
