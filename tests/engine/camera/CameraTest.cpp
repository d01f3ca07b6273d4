/*
 * Checks the mapping between world points and screen pixels in both directions, and the choice of
 * the main camera. Each test gets a fresh world with one camera on a 1080 x 1920 screen. The
 * round-trip and ray tests feed the result of worldToScreenPoint into the inverse calls, so they
 * show that the two agree; the test with known pixels pins the scale and the origin.
 */
#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"

using engine::Camera;
using engine::Vec3;

namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A camera on a portrait screen, placed and turned unless a test resets it.
struct View : ::testing::Test {
    // Must stay declared before camera, whose initializer creates an object in this world: members
    // are initialized in declaration order.
    engine::World world;
    Camera& camera = world.createObject("Camera").addComponent<Camera>();
    void SetUp() override {
        engine::Screen::of(world).setSize(1080, 1920);
        camera.transform().setPosition({1, 4, -10});
        camera.transform().setEulerAngles({15, 20, 5});
    }
};

// World points in front of the turned camera, near and far, off to every side.
const Vec3 kPoints[] = {{0, 0, 0}, {3, -1, 5}, {-6, 9, 30}, {2, 3, -8}, {40, -20, 150}};

}  // namespace

TEST_F(View, KnownPointsLandOnTheirPixels) {
    camera.transform().setPosition({0, 0, 0});
    camera.transform().setRotation(engine::Quat::identity());
    camera.setFieldOfView(90);  // at depth 5 the screen spans y in [-5, 5]
    // The field of view is vertical, so the width follows from the aspect ratio: 5 * 1080 / 1920 =
    // 2.8125.
    float halfWidth = 5.0f * 1080.0f / 1920.0f;
    expectNear(camera.worldToScreenPoint({0, 0, 5}), {540, 960, 5}, 1e-3f);
    expectNear(camera.worldToScreenPoint({0, 5, 5}), {540, 1920, 5}, 1e-2f);
    expectNear(camera.worldToScreenPoint({-halfWidth, -5, 5}), {0, 0, 5}, 1e-2f);
    EXPECT_LT(camera.worldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
}

TEST_F(View, WorldToScreenToWorldComesBackAtThatDepth) {
    for (Vec3 p : kPoints) {
        Vec3 screen = camera.worldToScreenPoint(p);
        SCOPED_TRACE(::testing::Message() << "point " << p.x << ", " << p.y << ", " << p.z);
        EXPECT_GT(screen.z, 0.0f);
        expectNear(camera.screenToWorldPoint(screen), p, 1e-3f);
    }
}

TEST_F(View, TheRayThroughAPointsPixelPassesThroughThePoint) {
    for (Vec3 p : kPoints) {
        Vec3 screen = camera.worldToScreenPoint(p);
        engine::Ray ray = camera.screenPointToRay({screen.x, screen.y});
        SCOPED_TRACE(::testing::Message() << "point " << p.x << ", " << p.y << ", " << p.z);
        EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
        // The ray starts on the near plane, not at the camera's position.
        EXPECT_NEAR(camera.worldToScreenPoint(ray.origin).z, camera.nearClip(), 1e-4f);
        // With a unit direction this is the distance along the ray to its point nearest p, which
        // is p itself when the ray passes through it.
        float along = dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        expectNear(ray.point(along), p, 1e-3f);
    }
}

TEST_F(View, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
    Camera& second = world.createObject("Second").addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &camera);
    second.object().setTag(Camera::kMainTag);
    EXPECT_EQ(Camera::main(world), &second);
    // The tag counts only while the camera is enabled, so the choice returns to the untagged one.
    second.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &camera);
    camera.object().setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}
