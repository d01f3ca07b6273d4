// Draws a small scene under a virtual display and checks pixels at known places:
// the box's colour, a half-filled image's filled and empty halves, dark text
// pixels inside a UI text's rect and light ones on a text mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/gl/RenderFixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using test::countPixels;
using test::kSize;
using test::uiRect;

class OpenGLRendererTest : public test::RenderFixture {};

// A red box left of centre, a white "88" text mesh right of centre; a canvas with
// a green image half filled along the bottom and a black UI text across the top.
void buildSmallScene(engine::World& world, engine::SceneObject& canvas) {
    engine::SceneObject& box = world.createObject("Box");
    box.transform().setPosition({-1.2f, 0, 0});
    auto red = std::make_shared<engine::Material>();
    red->color = {1, 0, 0};
    box.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box).setSharedMaterial(red);

    engine::SceneObject& label = world.createObject("Label");
    label.transform().setPosition({1.5f, 0, 0});
    label.addComponent<engine::TextMesh>().setText("88");

    auto& bar =
        uiRect(world, canvas, "Bar", {0, 0}, {kSize, 40}).object().addComponent<engine::Image>();
    bar.setColor({0, 1, 0});
    bar.setFillMethod(engine::FillMethod::Horizontal);
    bar.setFillAmount(0.5f);
    auto& title =
        uiRect(world, canvas, "Title", {0, 190}, {kSize, 50}).object().addComponent<engine::Text>();
    title.setText("Hi +5%?");
    title.setFontSize(40);
}

TEST_F(OpenGLRendererTest, DrawsMeshesTextAndUIWherePlaced) {
    buildSmallScene(world, pixelCanvas());
    engine::OpenGLRenderer& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);
    ASSERT_EQ(frame.width, kSize);

    auto [r, g, b] = frame.at(75, 120);  // the box's face
    EXPECT_GT(r, 120) << "box";
    EXPECT_LT(g, 40) << "box";
    EXPECT_LT(b, 40) << "box";
    EXPECT_EQ(frame.at(30, 20), (std::array<int, 3>{0, 255, 0})) << "filled half of the image";
    EXPECT_EQ(frame.at(210, 20), (std::array<int, 3>{0, 0, 255})) << "empty half of the image";
    EXPECT_EQ(frame.at(120, 70), (std::array<int, 3>{0, 0, 255})) << "background";

    auto dark = [](std::array<int, 3> p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    auto light = [](std::array<int, 3> p) { return p[0] > 200 && p[1] > 200; };
    EXPECT_GT(countPixels(frame, 0, 190, kSize, kSize, dark), 100) << "UI text";
    EXPECT_EQ(countPixels(frame, 0, 60, kSize, 180, dark), 0) << "nothing dark outside the text";
    EXPECT_GT(countPixels(frame, 145, 95, 200, 145, light), 50) << "text mesh";
    // The box's batch, the text mesh's glyphs, and the UI's image and glyphs together.
    EXPECT_EQ(renderer.drawCallsLastFrame(), 3);
    expectNoErrors();
}

}  // namespace

// A red panel (a sprite) across the middle, black text over it, and a plain green
// cover over the band's right half: the glyphs join the panel's call, the cover
// makes a second, and each still lands above what was added before it.
TEST_F(OpenGLRendererTest, QuadRunsDrawInTheOrderAdded) {
    engine::SceneObject& canvas = pixelCanvas();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = std::make_shared<engine::Texture>();
    sprite->texture->color = {1, 0, 0};
    uiRect(world, canvas, "Panel", {0, 60}, {kSize, 120})
        .object()
        .addComponent<engine::Image>()
        .setSprite(sprite);
    auto& label =
        uiRect(world, canvas, "Label", {0, 60}, {kSize, 120}).object().addComponent<engine::Text>();
    label.setText("MMM");
    label.setFontSize(60);
    uiRect(world, canvas, "Cover", {kSize / 2, 60}, {kSize / 2, 120})
        .object()
        .addComponent<engine::Image>()
        .setColor({0, 1, 0});
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);

    auto dark = [](std::array<int, 3> p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    auto green = [](std::array<int, 3> p) { return p == std::array<int, 3>{0, 255, 0}; };
    EXPECT_EQ(frame.at(10, 120), (std::array<int, 3>{255, 0, 0})) << "panel";
    EXPECT_GT(countPixels(frame, 0, 60, kSize / 2, 180, dark), 200) << "text over the panel";
    EXPECT_EQ(countPixels(frame, kSize / 2, 60, kSize, 180, green), kSize / 2 * 120)
        << "the cover hides the text's right half";
    EXPECT_EQ(renderer.drawCallsLastFrame(), 2);
}

// A unit quad whose blend shape "Squash" lowers its top edge by half its height.
std::shared_ptr<engine::Mesh> squashableQuad() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    mesh->triangles = {0, 2, 1, 1, 2, 3};
    mesh->blendShapes = {{"Squash", {{0, 0, 0}, {0, 0, 0}, {0, -0.5f, 0}, {0, -0.5f, 0}}}};
    return mesh;
}

// A box with a yellow rim left of centre; a quad right of centre whose "_Arc1" of
// 0.5 keeps the clockwise half from the top (its right half); a skinned quad above
// the centre squashed to its lower half by a full blend-shape weight; below the
// centre a red box whose second material, half see-through green, goes over it.
TEST_F(OpenGLRendererTest, DrawsOutlinesArcsSquashAndLaterMaterialSlots) {
    auto unlit = [](Color color) {
        auto m = std::make_shared<engine::Material>();
        m->shader = "Unlit";
        m->color = color;
        return m;
    };
    engine::SceneObject& box = world.createObject("Box");
    box.transform().setPosition({-1.5f, 0, 0});
    box.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box)
        .setSharedMaterial(unlit({1, 0, 0}));
    auto& rim = box.addComponent<engine::Outline>();
    rim.setColor({1, 1, 0});
    rim.setWidth(6);
    engine::SceneObject& ring = world.createObject("Ring");
    ring.transform().setPosition({1.5f, 0, 0});
    ring.transform().setLocalScale({2, 2, 2});
    auto half = unlit({0, 1, 0});
    half->properties.setFloat("_Arc1", 0.5f);
    ring.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Quad).setSharedMaterial(half);
    engine::SceneObject& hand = world.createObject("Hand");
    hand.transform().setPosition({0, 1.8f, 0});
    auto& skinned = hand.addComponent<engine::SkinnedMeshRenderer>();
    skinned.setMesh(squashableQuad());
    skinned.setSharedMaterial(unlit({1, 0, 1}));
    skinned.setBlendShapeWeight(0, engine::SkinnedMeshRenderer::kFullWeight);
    engine::SceneObject& tinted = world.createObject("Tinted");
    tinted.transform().setPosition({0, -1.5f, 0});
    auto& twoSlots = tinted.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box);
    twoSlots.setSharedMaterial(unlit({1, 0, 0}));
    twoSlots.setSharedMaterial(unlit({0, 1, 0, 0.5f}), 1);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);

    // The box spans about x 44..102 on screen (its front face at depth 5.5); its rim lies just
    // outside.
    struct Case {
        const char* what;
        int x, y;
        std::array<int, 3> color;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"box", 73, 120, {255, 0, 0}},
             {"rim left of the box", 40, 120, {255, 255, 0}},
             {"background past the rim", 25, 120, {0, 0, 255}},
             {"kept half of the arc", 190, 120, {0, 255, 0}},
             {"cut half of the arc", 155, 120, {0, 0, 255}},
             {"kept lower half of the squashed quad", 120, 172, {255, 0, 255}},
             {"squashed-away upper half", 120, 194, {0, 0, 255}},
         }) {
        EXPECT_EQ(frame.at(c.x, c.y), c.color) << c.what;
    }
    auto [r, g, b] = frame.at(120, 64);
    EXPECT_NEAR(r, 128, 2) << "second slot over the first";
    EXPECT_NEAR(g, 128, 2) << "second slot over the first";
    EXPECT_EQ(b, 0) << "second slot over the first";
}

// A ring read by its open arc in degrees ("_ArcOpenDegrees"): 270 degrees open
// keeps the first quarter clockwise from the top (the upper right), 360 keeps
// nothing and 0 the whole quad (drawn through the batched path).
TEST_F(OpenGLRendererTest, AnArcInOpenDegreesKeepsWhatIsNotOpen) {
    struct Case {
        float open;
        bool upperRight, upperLeft, lowerRight;
    };
    for (const Case& c : {Case{270, true, false, false}, Case{360, false, false, false},
                          Case{0, true, true, true}}) {
        SCOPED_TRACE(c.open);
        engine::World w;
        engine::SceneObject& cam = w.createObject("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -5});
        cam.addComponent<engine::Camera>().setBackgroundColor({0, 0, 1});
        auto ring = std::make_shared<engine::Material>();
        ring->shader = "Unlit";
        ring->color = {0, 1, 0};
        ring->properties.setFloat("_Arc1", c.open);
        ring->properties.setFloat("_ArcOpenDegrees", 1.0f);
        engine::SceneObject& quad = w.createObject("Ring");
        quad.transform().setLocalScale({2, 2, 2});
        quad.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Quad)
            .setSharedMaterial(ring);
        auto& renderer = w.addSystem<engine::OpenGLRenderer>(w);
        test::Frame frame = rig.render(w, renderer);
        const int cx = frame.width / 2, cy = frame.height / 2, d = 12;
        auto green = [&](int x, int y) { return frame.at(x, y)[1] == 255; };
        EXPECT_EQ(green(cx + d, cy + d), c.upperRight);
        EXPECT_EQ(green(cx - d, cy + d), c.upperLeft);
        EXPECT_EQ(green(cx + d, cy - d), c.lowerRight);
    }
}

// 1,000 unlit boxes touching in a 40 x 25 wall, its left, middle and right
// thirds red, green and yellow: colour alone does not split a batch, so the wall
// takes few draw calls, and each third still shows its colour.
TEST_F(OpenGLRendererTest, BatchesAlikeBoxesIntoFewDrawCalls) {
    std::shared_ptr<engine::Material> colours[3];
    const Color tints[3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        colours[i] = std::make_shared<engine::Material>();
        colours[i]->shader = "Unlit";
        colours[i]->color = tints[i];
    }
    constexpr int kColumns = 40, kRows = 25;
    for (int i = 0; i < kColumns * kRows; ++i) {
        int column = i % kColumns, row = i / kColumns;
        engine::SceneObject& box = world.createObject("Box");
        box.transform().setPosition({(static_cast<float>(column) - 19.5f) * 0.1f,
                                     (static_cast<float>(row) - 12.0f) * 0.1f, 0});
        box.transform().setLocalScale({0.1f, 0.1f, 0.1f});
        box.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box)
            .setSharedMaterial(colours[column * 3 / kColumns]);
    }
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);

    EXPECT_LT(renderer.drawCallsLastFrame(), 100);
    // The wall spans about x 50..190 on screen; each third's middle.
    struct Case {
        const char* what;
        int x;
        std::array<int, 3> color;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"red third", 73, {255, 0, 0}},
             {"green third", 120, {0, 255, 0}},
             {"yellow third", 167, {255, 255, 0}},
             {"background past the wall", 30, {0, 0, 255}},
         }) {
        EXPECT_EQ(frame.at(c.x, 120), c.color) << c.what;
    }
}

// The rightmost column in rows [y0, y1) holding a pixel that passes `test`, or -1.
template <class Test>
int rightmostColumn(const test::Frame& frame, int y0, int y1, Test test) {
    for (int x = frame.width - 1; x >= 0; --x) {
        if (countPixels(frame, x, y0, x + 1, y1, test) > 0) {
            return x;
        }
    }
    return -1;
}

// A decimal input whose red, left-aligned label reads "11" across the middle: the
// caret shows right of the text only while the input is focused, in the label's
// colour, hides in the second half of its blink and shows again at once when the
// text changes.
TEST_F(OpenGLRendererTest, DrawsTheFocusedInputsCaretAfterItsText) {
    engine::SceneObject& canvas = pixelCanvas();
    engine::SceneObject& field = uiRect(world, canvas, "Field", {0, 80}, {kSize, 80}).object();
    auto& label =
        uiRect(world, field, "Text", {0, 0}, {kSize, 80}).object().addComponent<engine::Text>();
    label.setAlignment(engine::TextAlignment::Left);
    label.setFontSize(40);
    label.setColor({1, 0, 0});
    auto& input = field.addComponent<engine::TextInput>();
    input.setKind(engine::TextKind::Decimal);
    input.setTextLabel(&label);
    input.setText("11");
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    engine::Pointer& pointer = engine::Pointer::of(world);
    auto red = [](std::array<int, 3> p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    // Red pixels in the strip just right of `textEnd`, as tall as the field.
    auto caretPixels = [&](const test::Frame& frame, int textEnd) {
        return countPixels(frame, textEnd + 1, 80, std::min(textEnd + 24, kSize), 160, red);
    };

    int textEnd = rightmostColumn(rig.render(world, renderer), 80, 160, red);
    ASSERT_GT(textEnd, 20) << "the label's text";
    ASSERT_LT(textEnd, kSize / 2) << "the label's text";

    pointer.feedDown({kSize - 10, 120});
    rig.render(world, renderer);
    pointer.feedUp({kSize - 10, 120});
    ASSERT_EQ(engine::UISystem::of(world).focusedInput(), &input);
    EXPECT_GT(caretPixels(rig.render(world, renderer), textEnd), 60) << "caret when focused";
    EXPECT_EQ(caretPixels(rig.render(world, renderer, 30), textEnd), 0)
        << "hidden half a second after the focus";

    input.type("1");
    test::Frame typed = rig.render(world, renderer);
    int typedEnd = rightmostColumn(typed, 80, 160, red);
    EXPECT_GT(typedEnd, textEnd + 20) << "the caret moved on after the typed character";
    EXPECT_GT(countPixels(typed, typedEnd, 80, typedEnd + 1, 160, red), 40)
        << "a bar a line tall (taller than the digits), shown again at once";

    pointer.feedDown({kSize / 2, 20});
    rig.render(world, renderer);
    pointer.feedUp({kSize / 2, 20});
    test::Frame ended = rig.render(world, renderer);
    EXPECT_EQ(engine::UISystem::of(world).focusedInput(), nullptr);
    EXPECT_EQ(countPixels(ended, typedEnd - 1, 80, typedEnd + 1, 160, red), 0)
        << "no caret after the edit";
}
