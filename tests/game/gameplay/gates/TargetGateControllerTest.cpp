/*
 * Hits a gate whose board holds loose targets and checks which of them come off, how they fall and
 * when they vanish. The fixture creates the targets under the board in index order, so a test can
 * tell the knocked ones from the rest by index alone. A hit detaches targets and switches on their
 * physics within the call, and later frames shrink them and open the gate. One case gives the
 * board too few targets to cover the damage.
 */
#include "game/gameplay/gates/TargetGateController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/game/gameplay/gates/LayerGateRig.h"

namespace {

using game::TargetGateController;

// A target gate of five pieces whose board holds `count` targets.
struct TargetGate {
    engine::SceneObject* board = nullptr;
    std::vector<engine::SceneObject*> targets;
    test::BuiltLayerGate<TargetGateController> g;

    // Until a hit detaches some, targets[i] is child i of the board; the controller gets the board
    // and finds the targets through it.
    TargetGate(test::LayerGateRig& rig, int count) {
        g = rig.layerGate<TargetGateController>(
            "TargetGate", 2.0f, [&](TargetGateController& gate, engine::SceneObject& cover) {
                board = &rig.world.createObject("Targets", &cover.transform());
                for (int i = 0; i < count; ++i) {
                    targets.push_back(&rig.world.createObject("Target", &board->transform()));
                }
                gate.TargetsParent = board;
            });
    }
};

}  // namespace

TEST(TargetGateController, AHitKnocksOffItsTargetsInOrderAsFallingBodiesThatShrinkAway) {
    test::LayerGateRig rig;
    TargetGate t(rig, 5);
    t.g.gate->LayerGateGetDamage(4.0f);  // 0.4 of five pieces: two targets
    // The log line joins labels and counts without blanks: 0 targets gone before the hit, 2 after
    // it.
    EXPECT_TRUE(rig.world.log().contains("pastChildCount0currentChildCount2"));
    EXPECT_EQ(t.board->transform().childCount(), 3u);
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& target = *t.targets[static_cast<std::size_t>(i)];
        EXPECT_EQ(target.transform().parent(), nullptr) << i;
        ASSERT_NE(target.getComponent<engine::BoxCollider>(), nullptr) << i;
        const auto* body = target.getComponent<engine::PhysicsBody>();
        ASSERT_NE(body, nullptr) << i;
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->useGravity());
        // The sideways and backward speeds are checked as ranges, not exact values.
        const engine::Vec3 v = body->velocity();
        EXPECT_GE(v.x, -1.0f);
        EXPECT_LE(v.x, 1.0f);
        EXPECT_GE(v.z, -5.0f);
        EXPECT_LE(v.z, -3.0f);
    }
    EXPECT_EQ(t.targets[2]->transform().parent(), &t.board->transform());
    // At 1.9 s the target is still shown and by 2.7 s it is hidden, which brackets the end of the
    // fall and shrink.
    rig.seconds(1.9f);
    EXPECT_TRUE(t.targets[0]->activeSelf());
    rig.seconds(0.8f);
    EXPECT_FALSE(t.targets[0]->activeSelf());
    EXPECT_FALSE(t.targets[1]->activeSelf());
    EXPECT_TRUE(t.targets[2]->activeSelf());
}

TEST(TargetGateController, ABoardShortOfTargetsStopsWithALogLine) {
    test::LayerGateRig rig;
    TargetGate t(rig, 2);
    // Damage 10 is the whole gate, so it asks for five targets from a board of two. The third,
    // index 2, is the first one missing.
    t.g.gate->LayerGateGetDamage(10.0f);
    EXPECT_EQ(t.board->transform().childCount(), 0u);
    EXPECT_TRUE(rig.world.log().contains("TargetsParent has no target left for piece 2"));
    rig.seconds(0.6f);
    // Running out of targets must not keep the gate from opening.
    EXPECT_TRUE(t.g.gate->IsOpen());
}

// A hit makes no component: a target flies on the collider and body it was given
// on the gate's creation, which wait disabled until then.
TEST(TargetGateController, AKnockedOffTargetFliesOnTheColliderAndBodyItWasGivenOnCreation) {
    test::LayerGateRig rig;
    TargetGate t(rig, 5);
    for (const engine::SceneObject* target : t.targets) {
        // The exact count of two makes the later check meaningful: a component added by a hit
        // would raise it.
        ASSERT_EQ(target->components().size(), 2u);
        EXPECT_FALSE(target->getComponent<engine::BoxCollider>()->enabled());
        EXPECT_FALSE(target->getComponent<engine::PhysicsBody>()->enabled());
    }
    t.g.gate->LayerGateGetDamage(4.0f);
    for (std::size_t i = 0; i < t.targets.size(); ++i) {
        const engine::SceneObject& target = *t.targets[i];
        // Damage 4 of 10 covers two of five pieces, so indices 0 and 1 fly and the others keep
        // both components disabled.
        const bool knocked = i < 2;
        EXPECT_EQ(target.components().size(), 2u) << i;
        EXPECT_EQ(target.getComponent<engine::BoxCollider>()->isActiveAndEnabled(), knocked) << i;
        EXPECT_EQ(target.getComponent<engine::PhysicsBody>()->isActiveAndEnabled(), knocked) << i;
    }
}
