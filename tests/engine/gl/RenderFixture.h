// RenderFixture: the scene every drawing test starts from: a kSize x kSize hidden
// window on its own virtual display, a quiet world, and the main camera 6 units in
// front of the origin looking at it (down +z) over a blue background. Without a
// virtual display the test is skipped, saying why.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "tests/engine/gl/RenderRig.h"

namespace test {

constexpr int kSize = 240;
const engine::Color kBackground{0.0f, 0.0f, 1.0f};
constexpr std::array<int, 3> kBackgroundPixel{0, 0, 255};

// Pixels in [x0, x1) x [y0, y1) that pass `test`.
template <class Test>
int countPixels(const Frame& frame, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += test(frame.at(x, y)) ? 1 : 0;
        }
    }
    return n;
}

// A rect at `position` (its bottom-left corner, canvas units) of `size` on `canvas`.
inline engine::UIRect& uiRect(engine::World& world, engine::SceneObject& canvas, const char* name,
                              engine::Vec2 position, engine::Vec2 size) {
    auto& r = world.createObject(name, &canvas.transform()).addComponent<engine::UIRect>();
    r.setAnchors({0, 0}, {0, 0});
    r.setPivot({0, 0});
    r.setSize(size);
    r.setPosition(position);
    return r;
}

// A material of the "Unlit" shader in `color`.
inline std::shared_ptr<engine::Material> unlitMaterial(engine::Color color) {
    auto material = std::make_shared<engine::Material>();
    material->shader = "Unlit";
    material->color = color;
    return material;
}

class RenderFixture : public ::testing::Test {
  protected:
    RenderRig rig{kSize, kSize};
    engine::World world;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        if (!rig.display.running()) {
            GTEST_SKIP() << rig.display.problem();
        }
        ASSERT_TRUE(rig.window) << "window on the virtual display: " << rig.problem;
        world.log().setStderr(false);
        world.log().setCapture(true);
        engine::SceneObject& eye = world.createObject("Camera");
        eye.setTag(engine::Camera::kMainTag);
        eye.transform().setPosition({0, 0, -6});
        camera = &eye.addComponent<engine::Camera>();
        camera->setBackgroundColor(kBackground);
    }

    // A canvas whose units are the window's pixels.
    engine::SceneObject& pixelCanvas() {
        engine::SceneObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>().setReferenceResolution({kSize, kSize});
        return canvas;
    }

    // The pixel of `frame` where the main camera sees `point` (after a render).
    std::array<int, 3> seenAt(const Frame& frame, engine::Vec3 point) const {
        engine::Vec3 p = camera->worldToScreenPoint(point);
        return frame.at(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // No error lines were logged.
    void expectNoErrors() {
        for (const engine::LogEntry& e : world.log().entries()) {
            EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
        }
    }
};

}  // namespace test
