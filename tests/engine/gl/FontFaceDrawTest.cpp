// Texts are drawn in the face they ask for, and a face whose font file is missing
// is drawn in the default font after one log line.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/gl/OpenGLRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/gl/RenderFixture.h"

namespace {

using test::countPixels;
using test::kSize;

class FontFaceDrawTest : public test::RenderFixture {
  protected:
    // A black "Wow 42" across the top half of a pixel canvas in `face`.
    engine::Text& title(engine::FontFace face) {
        auto& text = test::uiRect(world, pixelCanvas(), "Title", {0, 120}, {kSize, 120})
                         .object()
                         .addComponent<engine::Text>();
        text.setText("Wow 42");
        text.setFontSize(70);
        text.setFontFace(face);
        return text;
    }

    // Dark pixels of the frame: the text's ink.
    static int ink(const test::Frame& frame) {
        return countPixels(frame, 0, 0, kSize, kSize, [](std::array<int, 3> p) {
            return p[0] < 60 && p[1] < 60 && p[2] < 60;
        });
    }

    // Error lines that contain `text`.
    int errorsWith(const std::string& text) {
        int n = 0;
        for (const engine::LogEntry& e : world.log().entries()) {
            n += e.level == engine::LogLevel::Error && e.message.find(text) != std::string::npos;
        }
        return n;
    }
};

}  // namespace

TEST_F(FontFaceDrawTest, TheDisplayFaceDrawsOtherGlyphsThanTheRegularFace) {
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    engine::Text& text = title(engine::FontFace::Regular);
    const int regular = ink(rig.render(world, renderer));
    text.setFontFace(engine::FontFace::Display);
    const int display = ink(rig.render(world, renderer));
    EXPECT_GT(regular, 200);
    EXPECT_GT(display, 200);
    EXPECT_GT(std::abs(display - regular), regular / 20) << "the faces differ in their ink";
    expectNoErrors();
}

TEST_F(FontFaceDrawTest, AMissingDisplayFontDrawsInTheDefaultFontAfterOneLogLine) {
    const std::string missing = "/nonexistent/Rounded.ttf";
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(
        world, engine::FontAtlas::Files{engine::FontAtlas::kDefaultFont, missing});
    engine::Text& text = title(engine::FontFace::Display);
    const int fallback = ink(rig.render(world, renderer, 3));
    EXPECT_EQ(errorsWith(missing), 1) << "one line names the missing file";
    EXPECT_GT(fallback, 200) << "the display text is still drawn";

    text.setFontFace(engine::FontFace::Regular);
    EXPECT_EQ(ink(rig.render(world, renderer)), fallback) << "drawn as the regular face";
    EXPECT_EQ(errorsWith(missing), 1) << "and not logged again";
}

// Two icons of one missing icon font: each shows its plain disc, and the missing
// font is logged once.
TEST_F(FontFaceDrawTest, IconsOfAMissingIconFontShowTheirShapeAfterOneLogLine) {
    const std::string missing = "/nonexistent/Icons.ttf";
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    engine::SceneObject& canvas = pixelCanvas();
    for (float x : {20.0f, 140.0f}) {
        auto texture = std::make_shared<engine::Texture>();
        texture->shape = engine::TextureShape::Circle;
        texture->glyphFont = missing;
        texture->glyph = 0xf013;
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = texture;
        test::uiRect(world, canvas, "Icon", {x, 80}, {80, 80})
            .object()
            .addComponent<engine::Image>()
            .setSprite(sprite);
    }
    test::Frame frame = rig.render(world, renderer, 2);
    EXPECT_EQ(frame.at(60, 120), (std::array<int, 3>{255, 255, 255})) << "the first disc";
    EXPECT_EQ(frame.at(180, 120), (std::array<int, 3>{255, 255, 255})) << "the second disc";
    EXPECT_EQ(errorsWith(missing), 1);
}
