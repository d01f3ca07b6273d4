/*
 * Checks that CameraController turns the player's upgrade zone events into animator states and
 * moves the rig between the two views. CameraRig builds a world with an animator made from the
 * JSON above the struct and a controller with the wanted transition time. Tests raise the static
 * PlayerController events, then run frames and read the rig's local x, which is 0 in the Runner
 * view and -8 in the UpgradeZone view.
 */
#include "game/gameplay/CameraController.h"

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/runner/PlayerController.h"

using game::CameraController;
using game::PlayerController;

namespace {

// The rig's two views: "Runner" at the origin, "UpgradeZone" 8 units to the left.
constexpr const char* kViews = R"json({
  "clips": [
    {"name": "Runner", "length": 1, "loop": true,
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    {"name": "UpgradeZone", "length": 1, "loop": true,
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [-8, 0, 0]}]}]}
  ],
  "states": [{"name": "Runner", "clip": "Runner"}, {"name": "UpgradeZone", "clip": "UpgradeZone"}]
})json";

struct CameraRig {
    engine::World world;
    // This initializer uses world, so world has to stay declared above it.
    engine::SceneObject& rig = world.createObject("Camera Rig");
    engine::Animator* animator = nullptr;
    CameraController* camera = nullptr;

    explicit CameraRig(float transitionTime = 0.6f) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        animator = &rig.addComponent<engine::Animator>(engine::AnimatorController::fromJson(
            nlohmann::json::parse(kViews), "CameraRig.json", world.log()));
        // The controller is added while the rig is inactive, so its transitionTime is already set
        // when activation starts it.
        rig.setActive(false);
        camera = &rig.addComponent<CameraController>();
        camera->transitionTime = transitionTime;
        rig.setActive(true);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    float x() const { return rig.transform().localPosition().x; }
};

}  // namespace

TEST(CameraController, TheZonesEntranceAndExitGlideTheRigBetweenItsViews) {
    CameraRig c;
    PlayerController::OnGameStarted.raise();
    EXPECT_TRUE(c.animator->isInState("Runner"));

    PlayerController::OnUpgradeZoneEnter.raise();
    // The state changes inside raise(), before any frame runs; the position is what takes time to
    // follow.
    EXPECT_TRUE(c.animator->isInState("UpgradeZone"));
    c.frames(18);  // 0.3 s of 0.6 s
    // Halfway through the time the rig is halfway along: -8 * 0.3 / 0.6 = -4.
    EXPECT_NEAR(c.x(), -4.0f, 1e-3f);
    c.frames(18);
    EXPECT_NEAR(c.x(), -8.0f, 1e-4f);

    PlayerController::OnUpgradeZoneExit.raise();
    EXPECT_TRUE(c.animator->isInState("Runner"));
    // 36 frames at 60 a second are the full 0.6 s, so the rig has to be back at the origin.
    c.frames(36);
    EXPECT_NEAR(c.x(), 0.0f, 1e-4f);
}

TEST(CameraController, NoTransitionTimeCutsAndADisabledSwitchHearsNothing) {
    CameraRig c(0.0f);
    PlayerController::OnUpgradeZoneEnter.raise();
    // With a transition time of 0, a single frame covers the whole 8 units.
    c.frames(1);
    EXPECT_NEAR(c.x(), -8.0f, 1e-4f);

    c.camera->setEnabled(false);
    PlayerController::OnUpgradeZoneExit.raise();
    // The exit event would have put the animator back in "Runner", so staying here shows that the
    // disabled controller did not react.
    EXPECT_TRUE(c.animator->isInState("UpgradeZone"));
}

TEST(CameraController, ARigWithoutAnimatorIsLogged) {
    engine::World world;
    world.log().setStderr(false);
    // Capture has to be on before the event is raised, since the check reads the message back from
    // the log.
    world.log().setCapture(true);
    world.createObject("Camera Rig").addComponent<CameraController>();
    PlayerController::OnUpgradeZoneEnter.raise();
    EXPECT_TRUE(world.log().contains("no Animator on the camera rig to show \"UpgradeZone\""));
}
