// The renderer draws the lines a text's layout decided: a wrapped title on two
// lines within its rect, an auto-sized one on one line within it, and a text mesh
// shrunk into its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/gl/OpenGLRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "tests/engine/gl/RenderFixture.h"

namespace {

class TextFitDrawTest : public test::RenderFixture {
  protected:
    // "WWW WWW" in black at font size 30 (about 210 pixels wide on one line) in a
    // 100 x 100 rect at (20, 100), from its top-left corner, fitted by `fit`.
    void title(const engine::TextFit& fit) {
        engine::SceneObject& canvas = pixelCanvas();
        auto& text = test::uiRect(world, canvas, "Title", {20, 100}, {100, 100})
                         .object()
                         .addComponent<engine::Text>();
        text.setText("WWW WWW");
        text.setFontSize(30);
        text.setColor({0, 0, 0});
        text.setAlignment(engine::TextAlignment::Left);
        text.setVerticalAlignment(engine::VerticalAlignment::Top);
        text.setFit(fit);
    }

    // Dark pixels in the rows [y0, y1) and the columns [x0, x1).
    static int ink(const test::Frame& frame, int x0, int y0, int x1, int y1) {
        return test::countPixels(frame, x0, y0, x1, y1, [](std::array<int, 3> p) {
            return p[0] < 80 && p[1] < 80 && p[2] < 80;
        });
    }
};

}  // namespace

TEST_F(TextFitDrawTest, AWrappedTextDrawsItsSecondLineBelowTheFirstInsideItsRect) {
    title({.wrap = true});
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);
    // A line is about 35 pixels: the first from the top (200) down, the second below.
    EXPECT_GT(ink(frame, 20, 166, 120, 200), 100) << "first line";
    EXPECT_GT(ink(frame, 20, 131, 120, 165), 100) << "second line";
    EXPECT_EQ(ink(frame, 120, 0, test::kSize, test::kSize), 0) << "nothing right of the rect";
    expectNoErrors();
}

TEST_F(TextFitDrawTest, AnAutoSizedTextDrawsOnOneLineShrunkIntoItsRect) {
    title({.autoSize = true, .minSize = 5});
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);
    EXPECT_GT(ink(frame, 20, 180, 120, 200), 50) << "one line at the top";
    EXPECT_EQ(ink(frame, 20, 100, 120, 175), 0) << "no second line";
    EXPECT_EQ(ink(frame, 120, 0, test::kSize, test::kSize), 0) << "nothing right of the rect";
    expectNoErrors();
}

TEST_F(TextFitDrawTest, ATextMeshShrinksIntoItsBox) {
    // "88888" at a line height of 1 is about 3.2 units wide; its box is 1.6.
    auto& label = world.createObject("Label").addComponent<engine::TextMesh>();
    label.setText("88888");
    label.setColor({0, 0, 0});
    label.setBoxSize({1.6f, 1.0f});
    label.setFit({.autoSize = true, .minSize = 0.1f});
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);
    engine::Vec3 left = camera->worldToScreenPoint({-0.8f, 0, 0});
    engine::Vec3 right = camera->worldToScreenPoint({0.8f, 0, 0});
    int x0 = static_cast<int>(std::min(left.x, right.x)) - 1;
    int x1 = static_cast<int>(std::max(left.x, right.x)) + 2;
    EXPECT_GT(ink(frame, x0, 0, x1, test::kSize), 100) << "the digits in the box";
    EXPECT_EQ(ink(frame, 0, 0, x0, test::kSize) + ink(frame, x1, 0, test::kSize, test::kSize), 0)
        << "nothing beside the box";
    expectNoErrors();
}
