/*
 * Checks that a zone's entrance reacts once to the runner: it raises the player's enter event,
 * switches the hand's animator off, sinks three units and has the parked guns handed over. Both
 * tests let a tween carry a Runner from z = 38 to z = 46, across the entrance at z = 40, and read
 * the results after enough frames have run. The second test uses an entrance with no zone above
 * it, where the hand must stop all the same.
 */
#include "game/gameplay/UpgradeZonEnterController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/runner/PlayerController.h"
#include "tests/game/gameplay/UpgradeZoneRig.h"
#include "tests/game/ui/LevelRig.h"

namespace {

// A runner as the player rig has it: tagged "Player", a trigger box on a
// kinematic body, the player controller, and the hand (with its animator) as its
// first child. It stands 2 units before the entrance.
struct Runner {
    // The order of these two members matters: `hand` is built from `object`, so `object` has to be
    // declared, and so initialised, first.
    engine::SceneObject& object;
    engine::Animator& hand;

    explicit Runner(engine::World& world)
        : object(world.createObject("Player")), hand(addHand(world, object)) {
        object.setTag("Player");
        object.transform().setPosition({0.0f, 0.0f, 38.0f});
        object.addComponent<engine::BoxCollider>().setTrigger(true);
        engine::PhysicsBody& body = object.addComponent<engine::PhysicsBody>();
        body.setKinematic(true);
        body.setUseGravity(false);
        object.addComponent<game::PlayerController>();
    }
    static engine::Animator& addHand(engine::World& world, engine::SceneObject& player) {
        return world.createObject("Hand", &player.transform()).addComponent<engine::Animator>();
    }
    // Runs on through the entrance at the runner's speed, from `y`.
    void runThrough(engine::World& world, float y) {
        // A second pass jumps back from z = 46 to 38, past the entrance, so the collider is told
        // of the jump before the run begins. The 8 units at 5.5 a second take about 87 frames,
        // within the 150 the tests run.
        object.transform().setPosition({0.0f, y, 38.0f});
        object.getComponent<engine::BoxCollider>()->teleport();
        world.tweens().moveZ(object.transform(), 46.0f, 5.5f).speedBased();
    }
};

}  // namespace

TEST(UpgradeZonEnterController,
     TheRunnersFirstPassSinksTheEntranceStopsTheHandAndStartsTheHandOver) {
    test::UpgradeZoneRig rig;
    game::UpgradeZoneController& zone = rig.zone(4);
    zone.AddGunToArea(rig.gun("Pistol", 2));
    engine::SceneObject& entrance = *test::UpgradeZoneRig::childNamed(zone.transform(), "Entrance");
    test::RaiseCounter entered(game::PlayerController::OnUpgradeZoneEnter);

    // A thrown gun crossing the entrance is not the runner.
    engine::SceneObject& thrown = rig.gun("Thrown", 1);
    // Height 1 is the middle of the arch, and at 15 a second the crossing ends after about 32 of
    // the 60 frames.
    thrown.transform().setPosition({0.0f, 1.0f, 38.0f});
    rig.world.tweens().moveZ(thrown.transform(), 46.0f, 15.0f).speedBased();
    rig.step(60);
    EXPECT_EQ(entered.count, 0);
    EXPECT_NEAR(entrance.transform().localPosition().y, 0.0f, 1e-4f);

    Runner runner(rig.world);
    runner.runThrough(rig.world, 0.0f);
    rig.step(150);
    EXPECT_EQ(entered.count, 1);
    EXPECT_FALSE(runner.hand.enabled());
    EXPECT_NEAR(entrance.transform().localPosition().y, -3.0f, 1e-4f);
    EXPECT_EQ(rig.handed.size(), 1u);

    // Through the sunken entrance once more: nothing happens again.
    runner.hand.setEnabled(true);
    // The arch's centre has sunk from y = 1 to -2, so the runner has to run at y = -2 to meet the
    // trigger again.
    runner.runThrough(rig.world, -2.0f);
    rig.step(150);
    EXPECT_EQ(entered.count, 1);
    EXPECT_TRUE(runner.hand.enabled());
    EXPECT_NEAR(entrance.transform().localPosition().y, -3.0f, 1e-4f);
    EXPECT_TRUE(entrance.getComponent<game::UpgradeZonEnterController>()->IsEntered());
}

TEST(UpgradeZonEnterController, AnEntranceOutsideAZoneIsLoggedAndStillStopsTheHand) {
    test::UpgradeZoneRig rig;
    engine::SceneObject& entrance = rig.world.createObject("Lone Entrance");
    entrance.transform().setPosition({0.0f, 0.0f, 40.0f});
    entrance.addComponent<engine::BoxCollider>().setTrigger(true);
    entrance.addComponent<game::UpgradeZonEnterController>();
    EXPECT_TRUE(rig.world.log().contains("its parent holds no UpgradeZoneController"));

    test::RaiseCounter entered(game::PlayerController::OnUpgradeZoneEnter);
    Runner runner(rig.world);
    runner.runThrough(rig.world, 0.0f);
    rig.step(150);
    EXPECT_EQ(entered.count, 1);
    EXPECT_FALSE(runner.hand.enabled());
}
