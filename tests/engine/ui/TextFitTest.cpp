// UI texts and text meshes read their fit fields from files (bad ranges logged
// and put right), lay themselves out in their box, and a UI text's block sits in
// its rect by both alignments at the canvas's scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextPlacement.h"
#include "engine/ui/UITypes.h"
#include "tests/engine/ui/UIRig.h"
#include "tests/support/EvenFont.h"
#include "tests/support/FileWorld.h"

namespace {

using engine::TextAlignment;
using engine::VerticalAlignment;

engine::Text& textAt(engine::SceneObject& root, const std::string& path) {
    return *root.transform().find(path)->object().getComponent<engine::Text>();
}

}  // namespace

TEST(TextFit, FieldsComeFromFilesAndRangesThatCannotWorkAreLoggedAndPutRight) {
    test::FileWorld files("tests/engine/ui/fixtures");
    engine::addUITypes(files.components);
    engine::addRenderTypes(files.components, files.assetTypes);
    engine::World& world = files.world;
    auto roots = files.loader.loadFile(world, "scenes/FittedTexts.json");
    ASSERT_TRUE(roots && roots->size() == 3u);
    for (engine::SceneObject* root : *roots) {
        world.adopt(*root);
    }

    engine::TextFit title = textAt(*roots->at(0), "Title").fit();
    EXPECT_TRUE(title.autoSize && title.wrap);
    EXPECT_EQ(title.minSize, 60.0f);
    EXPECT_EQ(title.maxSize, 140.0f);
    EXPECT_EQ(textAt(*roots->at(0), "Upside Down").fit().minSize, 40.0f);
    EXPECT_TRUE(world.log().contains("Text.minFontSize 90.000000 is above maxFontSize 40.000000"));

    auto* reward = roots->at(1)->getComponent<engine::TextMesh>();
    EXPECT_EQ(reward->boxSize(), (engine::Vec2{2.4f, 0.8f}));
    EXPECT_TRUE(reward->fit().autoSize);
    auto* crate = roots->at(2)->getComponent<engine::TextMesh>();
    EXPECT_EQ(crate->boxSize(), (engine::Vec2{0.0f, 1.0f}));
    EXPECT_EQ(crate->fit().minSize, 0.0f);
    EXPECT_TRUE(world.log().contains("TextMesh.boxSize has a side below 0"));
    EXPECT_TRUE(world.log().contains("TextMesh.minFontSize/maxFontSize below 0"));
}

TEST(TextFit, ATextMeshFitsItsBoxInLineHeights) {
    engine::World world;
    auto& label = world.createObject("Label").addComponent<engine::TextMesh>();
    label.setText("+12.5K");  // 36 pixels wide, 12 a line in the even font
    label.setSize(0.6f);      // 0.05 world units a pixel: 1.8 wide
    EXPECT_TRUE(label.layout(test::evenFont()).fits);

    label.setBoxSize({0.9f, 0.0f});
    label.setFit({.autoSize = true, .minSize = 0.1f});
    engine::TextLayout fitted = label.layout(test::evenFont());
    EXPECT_TRUE(fitted.fits);
    EXPECT_NEAR(fitted.size, 0.3f, 0.001f);  // the line height drawn at
    EXPECT_NEAR(fitted.lineHeight, 0.3f, 0.001f);
}

struct PlaceCase {
    TextAlignment across;
    VerticalAlignment upDown;
    engine::PixelRect block;  // screen pixels
};

class TextPlacing : public ::testing::TestWithParam<PlaceCase> {};

// A 200 x 100 rect at (100, 200) canvas units on a half-size screen (scale 0.5):
// "abc" at font size 20 takes 36 x 24 canvas units, 18 x 12 pixels.
TEST_P(TextPlacing, TheBlockSitsInTheRectByBothAlignmentsAtTheCanvasScale) {
    test::UIRig ui;
    engine::Screen::of(ui.world).setSize(540, 960);
    engine::UIRect& rect = ui.rect("Label", {100, 200}, {200, 100});
    auto& text = rect.object().addComponent<engine::Text>();
    text.setText("abc");
    text.setFontSize(20);
    text.setAlignment(GetParam().across);
    text.setVerticalAlignment(GetParam().upDown);
    const std::vector<engine::UIDrawItem>& items = ui.ui.drawList();
    ASSERT_EQ(items.size(), 1u);
    engine::TextPlacement p = engine::placeText(text, test::evenFont(), items[0]);
    EXPECT_FLOAT_EQ(p.pixelsPerUnit, 0.5f);
    EXPECT_FLOAT_EQ(p.layout.width, 36.0f);
    EXPECT_EQ(p.block, GetParam().block);
    EXPECT_FLOAT_EQ(p.anchor.y, p.block.y + p.block.height);
}

INSTANTIATE_TEST_SUITE_P(
    TextFit, TextPlacing,
    ::testing::Values(
        PlaceCase{TextAlignment::Left, VerticalAlignment::Top, {50, 138, 18, 12}},
        PlaceCase{TextAlignment::Center, VerticalAlignment::Middle, {91, 119, 18, 12}},
        PlaceCase{TextAlignment::Right, VerticalAlignment::Bottom, {132, 100, 18, 12}}));
