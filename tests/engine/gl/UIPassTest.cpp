// World canvases are drawn in the scene: their images land on the pixels their
// corners project to (turned with their object, or to the camera with
// faceCamera), their texts are drawn on them, and meshes in front hide them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/gl/OpenGLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/gl/RenderFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr std::array<int, 3> kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

class UIPassTest : public test::RenderFixture {
  protected:
    // A 200 x 100 panel of 2 x 1 units at `position`, turned `yaw` degrees, with an
    // image of `color` over its rect (20, 10)-(180, 90).
    engine::Canvas& panel(const char* name, Vec3 position, float yaw, engine::Color color) {
        engine::SceneObject& o = world.createObject(name);
        auto& canvas = o.addComponent<engine::Canvas>();
        canvas.setRenderMode(engine::CanvasRenderMode::WorldSpace);
        canvas.setReferenceResolution({200, 100});
        o.transform().setLocalScale({0.01f, 0.01f, 0.01f});
        o.transform().setPosition(position);
        o.transform().setEulerAngles({0, yaw, 0});
        test::uiRect(world, o, "Image", {20, 10}, {160, 80})
            .object()
            .addComponent<engine::Image>()
            .setColor(color);
        return canvas;
    }

    // The screen point of a canvas point, as the camera sees the drawn canvas.
    Vec2 onScreen(const engine::Canvas& canvas, Vec2 point) const {
        Vec3 world = canvas.worldMatrix(camera).transformPoint({point.x, point.y, 0});
        Vec3 screen = camera->worldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    std::array<int, 3> pixel(const test::Frame& frame, Vec2 p) const {
        return frame.at(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }

    // Checks that 4 pixels inside each corner of the image's rect show `color` and
    // 4 pixels outside show the background.
    void expectCorners(const test::Frame& frame, const engine::Canvas& canvas,
                       std::array<int, 3> color, const char* what) {
        const engine::PixelRect r{20, 10, 160, 80};
        Vec2 centre = onScreen(canvas, {r.x + r.width / 2, r.y + r.height / 2});
        for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
                            Vec2{r.x + r.width, r.y + r.height}}) {
            Vec2 c = onScreen(canvas, corner);
            Vec2 in{centre.x - c.x, centre.y - c.y};
            float length = std::hypot(in.x, in.y);
            in = {in.x * 4 / length, in.y * 4 / length};
            EXPECT_EQ(pixel(frame, {c.x + in.x, c.y + in.y}), color)
                << what << ": inside the corner at " << corner.x << ", " << corner.y;
            EXPECT_EQ(pixel(frame, {c.x - in.x, c.y - in.y}), test::kBackgroundPixel)
                << what << ": outside the corner at " << corner.x << ", " << corner.y;
        }
    }
};

}  // namespace

// A red panel up left turned 25 degrees; a green one down right turned 60 degrees
// but facing the camera, with black "88" across it. Then a white box in front of
// the red panel's middle.
TEST_F(UIPassTest, WorldCanvasesDrawWhereTheirCornersProjectAndBehindWhatIsInFront) {
    engine::Canvas& turned = panel("Turned", {-1.4f, 0.6f, 0}, 25, {1, 0, 0});
    engine::Canvas& facing = panel("Facing", {1.4f, -0.9f, 0}, 60, {0, 1, 0});
    facing.setFaceCamera(true);
    auto& label = test::uiRect(world, facing.object(), "Label", {20, 10}, {160, 80})
                      .object()
                      .addComponent<engine::Text>();
    label.setText("88");
    label.setFontSize(60);
    label.setColor({0, 0, 0});
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);

    EXPECT_EQ(engine::UISystem::of(world).worldDrawList().size(), 3u);
    expectCorners(frame, turned, kRed, "turned panel");
    expectCorners(frame, facing, kGreen, "panel facing the camera");
    Vec2 low = onScreen(facing, {60, 10}), high = onScreen(facing, {140, 90});
    auto dark = [](std::array<int, 3> p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    EXPECT_GT(test::countPixels(frame, static_cast<int>(low.x), static_cast<int>(low.y),
                                static_cast<int>(high.x), static_cast<int>(high.y), dark),
              100)
        << "the label's glyphs on the panel";

    engine::SceneObject& box = world.createObject("Box");
    // A quarter of the way from the panel's middle to the camera, on their line.
    box.transform().setPosition({-1.4f * 0.75f, 0.6f * 0.75f, -1.5f});
    box.transform().setLocalScale({0.3f, 0.3f, 0.3f});
    box.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box)
        .setSharedMaterial(test::unlitMaterial({1, 1, 1}));
    test::Frame hidden = rig.render(world, renderer);
    EXPECT_EQ(pixel(hidden, onScreen(turned, {100, 50})), kWhite) << "the box hides the middle";
    expectCorners(hidden, turned, kRed, "turned panel around the box");
    expectNoErrors();
}
