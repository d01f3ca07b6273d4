/*
 * Pairs two gates under one parent and takes the left one, which must also switch off the right
 * one without its effects. The rig's counters then show whose burst, vibration and sound ran, and
 * a later attempt on the right gate must leave them unchanged. Frames run last, until both gates
 * are gone.
 */
#include "game/runner/gate/DoubleGateManager.h"

#include <gtest/gtest.h>

#include "engine/scene/Ref.h"
#include "game/runner/gate/NormalGateController.h"
#include "tests/game/runner/gate/GateRig.h"

using game::NormalGateController;

TEST(DoubleGateManager, TakingOneGateFoldsItsSiblingSilentlyAndItCannotBeTakenAgain) {
    test::GateRig rig;
    engine::SceneObject& pair = rig.world.createObject("Pair");
    auto& group = pair.addComponent<game::DoubleGateManager>();
    auto amount = [](float a) { return [a](NormalGateController& g) { g.BuffAmount = a; }; };
    const auto left = rig.gate<NormalGateController>("Left", amount(3.0f), &pair);
    const auto right = rig.gate<NormalGateController>("Right", amount(-2.0f), &pair);
    // These handles turn false once their objects are destroyed, which the plain pointers in left
    // and right cannot show.
    const engine::Ref<engine::SceneObject> leftRef = left.object;
    const engine::Ref<engine::SceneObject> rightRef = right.object;
    rig.frames(1);
    ASSERT_EQ(group.Gates.size(), 2u);
    EXPECT_EQ(group.Gates[0].get(), left.object);
    EXPECT_EQ(group.Gates[1].get(), right.object);

    left.gate->DeactivateGate(true);
    EXPECT_TRUE(right.gate->IsDeactivated());
    EXPECT_FALSE(right.collider->enabled());
    // Only the taken gate's effects: one burst, one vibration, its own sound.
    EXPECT_EQ(rig.bursts(), 1);
    EXPECT_EQ(rig.mediumVibrations(), 1);
    EXPECT_EQ(rig.positiveSound->plays, 1);
    EXPECT_EQ(rig.negativeSound->plays, 0);

    right.gate->DeactivateGate(true);
    EXPECT_EQ(rig.bursts(), 1);
    EXPECT_EQ(rig.mediumVibrations(), 1);
    EXPECT_EQ(rig.negativeSound->plays, 0);

    rig.seconds(0.45f);
    EXPECT_FALSE(leftRef);
    EXPECT_FALSE(rightRef);
}
