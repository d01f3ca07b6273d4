/*
 * Follows a bowl of coins from its stickman's death to the pay-out: it rides along, is released
 * after a delay, breaks on the road, pays for its coins and is cleared away. BowlRig builds the
 * road, the stickman and the bowl in a world of its own, and FallFromStickman starts the sequence.
 * The rest happens as frames run, so the tests step time to just before and just after each
 * expected moment.
 */
#include "game/gameplay/CoinBowlController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Ref.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "tests/game/runner/gate/GateRig.h"
#include "tests/support/CountingSound.h"

using game::CoinBowlController;

namespace {

// A stickman standing 2 units over a long road, carrying a bowl of three coins
// with its broken bowl (inactive) beside them, and the game controller's glass sound.
struct BowlRig {
    test::GateRig rig;
    std::shared_ptr<test::CountingSound> glassSound = std::make_shared<test::CountingSound>();
    engine::SceneObject* stickman = nullptr;
    engine::SceneObject* bowlObject = nullptr;
    engine::SceneObject* broken = nullptr;
    CoinBowlController* bowl = nullptr;

    BowlRig() {
        // The controller's instance comes with the GateRig, which is declared first and so already
        // exists here.
        game::GameController::instance->GlassBreakSound = glassSound;
        engine::World& w = rig.world;
        engine::SceneObject& road = w.createObject("Road");
        road.setTag(CoinBowlController::kRoadTag);
        road.addComponent<engine::BoxCollider>().setSize({20.0f, 1.0f, 400.0f});
        // The box is 1 high and centred at -0.5, which puts the road's surface at y = 0, 2 units
        // below the stickman.
        road.transform().setPosition({0.0f, -0.5f, 0.0f});

        stickman = &w.createObject("Stickman");
        stickman->transform().setPosition({0.0f, 2.0f, 0.0f});
        engine::SceneObject& o = w.createObject("Bowl", &stickman->transform());
        // Kept inactive until the coins and the broken bowl are assigned, so the controller starts
        // with its fields filled.
        o.setActive(false);
        o.addComponent<engine::BoxCollider>().setTrigger(true);
        o.addComponent<engine::PhysicsBody>();
        bowl = &o.addComponent<CoinBowlController>();
        for (int i = 0; i < 3; ++i) {
            bowl->coins.emplace_back(w.createObject("Coin", &o.transform()));
        }
        broken = &w.createObject("Broken Bowl", &o.transform());
        broken->setActive(false);
        bowl->brokenBowl = broken;
        bowlObject = &o;
        o.setActive(true);
        rig.frames(1);
    }

    // The fallback of 0 lets a store with nothing banked yet read as no money.
    float banked() { return rig.world.store().getFloat(game::Data::TotalCurrency, 0.0f); }
};

}  // namespace

TEST(CoinBowlController, TheBowlRidesWithoutGravityUntilItsStickmanDies) {
    BowlRig b;
    EXPECT_FALSE(b.bowl->rb->useGravity());
    b.bowl->FallFromStickman();
    // The release is delayed: at 0.7 s the bowl is still the stickman's child, and by 0.8 s it has
    // no parent and gravity is on.
    b.rig.seconds(0.7f);
    EXPECT_EQ(b.bowlObject->transform().parent(), &b.stickman->transform());
    b.rig.seconds(0.1f);
    EXPECT_EQ(b.bowlObject->transform().parent(), nullptr);
    EXPECT_TRUE(b.bowl->rb->useGravity());
}

TEST(CoinBowlController, AThrownBowlBreaksOnTheRoadPaysItsCoinsAndClearsAway) {
    BowlRig b;
    b.rig.world.store().setInt("IncomeLevel", 6);  // 2 a coin
    b.bowl->FallFromStickman();
    // Taken while the object exists, because the raw pointer b.broken cannot tell later that it
    // has been destroyed.
    const engine::Ref<engine::SceneObject> broken(*b.broken);
    // Stops at the frame in which the bowl goes inactive. The limit of 600 frames, 10 s at 60 a
    // second, keeps a bowl that never lands from hanging the test.
    for (int i = 0; i < 600 && b.bowlObject->activeSelf(); ++i) {
        b.rig.frames(1);
    }
    ASSERT_FALSE(b.bowlObject->activeSelf()) << "the bowl never reached the road";
    EXPECT_TRUE(b.broken->activeSelf());
    // The pieces need to leave the bowl, which is inactive by now while they stay on the road.
    EXPECT_EQ(b.broken->transform().parent(), nullptr);
    EXPECT_EQ(b.glassSound->plays, 1);

    b.rig.seconds(1.9f);  // the pay-out 1.5 s after the break, banked 0.5 s later
    // The money is due at 1.5 + 0.5 = 2.0 s after the break, so at 1.9 s nothing is banked.
    EXPECT_FLOAT_EQ(b.banked(), 0.0f);
    b.rig.seconds(0.2f);
    // Now 2.1 s after the break: three coins at 2 each make 6.
    EXPECT_FLOAT_EQ(b.banked(), 6.0f);
    EXPECT_TRUE(broken);
    // The clearing is due at 1.5 + 1 = 2.5 s, and this brings the time to 2.6 s.
    b.rig.seconds(0.5f);  // cleared 1 s after the pay-out
    EXPECT_FALSE(broken);
}

TEST(CoinBowlController, ASecondDeathThrowsTheBowlOnce) {
    BowlRig once;
    // Each rig has its own world, so both bowls can run the same 0.9 s and be compared.
    BowlRig twice;
    once.bowl->FallFromStickman();
    twice.bowl->FallFromStickman();
    twice.bowl->FallFromStickman();
    once.rig.seconds(0.9f);
    twice.rig.seconds(0.9f);
    // Shows that the throw has begun by 0.9 s; two bowls still at rest would pass the comparison
    // below as well.
    EXPECT_GT(once.bowlObject->transform().position().z, 0.0f);
    EXPECT_FLOAT_EQ(twice.bowlObject->transform().position().z,
                    once.bowlObject->transform().position().z);
}
