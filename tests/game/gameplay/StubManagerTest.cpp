/*
 * Hits a coin stub built by hand and checks what the damage does: stacks burst from the bottom up,
 * the armature climbs, the text shows the health left, and coins pay out after a delay. StubRig
 * builds the stub on top of a GateRig, which supplies the world, the saved level and the game
 * controller. Stacks burst within the damage call, so tests check them at once, while the squash
 * and the payout need frames to run.
 */
#include "game/gameplay/StubManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "tests/game/runner/gate/GateRig.h"
#include "tests/support/CountingSound.h"

using game::StubManager;

namespace {

// A coin stub of `stacks` stacks of two coins (each facing +z), its squash mesh as
// second child, an armature three levels deep and the game controller's stub sound.
struct StubRig {
    // Declared first so that it is built before the constructor body runs, which already needs the
    // game controller's instance.
    test::GateRig rig;
    std::shared_ptr<test::CountingSound> stubSound = std::make_shared<test::CountingSound>();
    StubManager* stub = nullptr;
    engine::SceneObject* stacks = nullptr;
    engine::SceneObject* top = nullptr;
    engine::SceneObject* middle = nullptr;
    engine::SceneObject* bottom = nullptr;
    engine::SkinnedMeshRenderer* mesh = nullptr;
    engine::TextMesh* text = nullptr;
    engine::ParticleEffect* particle = nullptr;

    StubRig(int stackCount, float health, int level = 0) : rig(level) {
        game::GameController::instance->CoinStubSound = stubSound;
        engine::World& w = rig.world;
        engine::SceneObject& o = w.createObject("Stub");
        // Kept inactive until the references and health are set, so the manager starts on a
        // complete stub.
        o.setActive(false);
        o.setTag(StubManager::kTag);
        o.addComponent<engine::AudioSource>();
        stacks = &w.createObject("Stacks", &o.transform());
        for (int s = 0; s < stackCount; ++s) {
            engine::SceneObject& stack =
                w.createObject("Stack " + std::to_string(s), &stacks->transform());
            for (int c = 0; c < 2; ++c) {
                engine::SceneObject& coin = w.createObject("Coin", &stack.transform());
                // At rest a coin is kinematic with its collider off. burst() looks for the
                // opposite.
                coin.addComponent<engine::PhysicsBody>().setKinematic(true);
                coin.addComponent<engine::BoxCollider>().setEnabled(false);
            }
        }
        // Has to be created right after the stacks, because the stub squashes the mesh of its
        // second child.
        engine::SceneObject& squash = w.createObject("Squash", &o.transform());
        mesh = &squash.addComponent<engine::SkinnedMeshRenderer>();
        mesh->setBlendShapeWeight(0, 0.0f);
        top = &w.createObject("Top", &o.transform());
        middle = &w.createObject("Middle", &top->transform());
        bottom = &w.createObject("Bottom", &middle->transform());
        text = &w.createObject("Text", &o.transform()).addComponent<engine::TextMesh>();
        particle = &o.addComponent<engine::ParticleEffect>();
        stub = &o.addComponent<StubManager>();
        stub->StubParent = stacks;
        // The armature starts at the deepest level, which leaves two parents to climb before the
        // stub itself.
        stub->armature = bottom;
        stub->textMesh = text;
        stub->particle = particle;
        stub->health = health;
        o.setActive(true);
        rig.frames(1);
    }

    engine::SceneObject& coin(int stack, int c) {
        return stacks->transform()
            .child(static_cast<std::size_t>(stack))
            .child(static_cast<std::size_t>(c))
            .object();
    }
    // Looks at the body of one coin and the collider of the other, so a burst that reached just
    // the first coin would not pass.
    bool burst(int stack) {
        const engine::PhysicsBody* body = coin(stack, 0).getComponent<engine::PhysicsBody>();
        return !body->isKinematic() && body->useGravity() &&
               coin(stack, 1).getComponent<engine::BoxCollider>()->enabled();
    }
    float banked() { return rig.world.store().getFloat(game::Data::TotalCurrency, 0.0f); }
};

}  // namespace

TEST(StubManager, AHitPastTwoStepsBurstsTheBottomStacksAndALaterSmallHitPunchesTheNext) {
    StubRig s(4, 10.0f);
    EXPECT_EQ(s.text->text(), "10");

    // A stack stands for 10 / 4 = 2.5 health. Damage of 6 covers two such steps but not three, so
    // stacks 0 and 1 go.
    s.stub->GetStubDamage(6.0f);
    EXPECT_TRUE(s.burst(0));
    EXPECT_TRUE(s.burst(1));
    EXPECT_FALSE(s.burst(2));
    EXPECT_EQ(s.coin(0, 0).getComponent<engine::PhysicsBody>()->velocity().z, 4.0f);
    EXPECT_EQ(s.stub->index, 2);
    EXPECT_EQ(s.stub->armature.get(), s.top);  // climbed one level per burst stack
    EXPECT_TRUE(s.particle->isPlaying());
    EXPECT_EQ(s.text->text(), "4");

    // The total is now 7, still short of the 7.5 at which the third stack goes.
    s.stub->GetStubDamage(1.0f);
    EXPECT_FALSE(s.burst(2));
    EXPECT_EQ(s.stub->index, 2);
    EXPECT_EQ(s.stub->pastChildCount, s.stub->currentChildCount);
    EXPECT_EQ(s.text->text(), "3");
    // One sound per hit, however many stacks it bursts.
    EXPECT_EQ(s.stubSound->plays, 2);
}

TEST(StubManager, AnEmptyStubKeepsReactingAndShowsZero) {
    StubRig s(4, 10.0f);
    s.stub->GetStubDamage(25.0f);
    for (int stack = 0; stack < 4; ++stack) {
        EXPECT_TRUE(s.burst(stack));
    }
    // 10 - 25 would be negative, but the text stops at 0.
    EXPECT_EQ(s.text->text(), "0");
    s.stub->GetStubDamage(3.0f);
    EXPECT_EQ(s.stub->index, 4);
    EXPECT_EQ(s.text->text(), "0");
    // The hit on the empty stub still plays its sound, though the index stays at 4.
    EXPECT_EQ(s.stubSound->plays, 2);
}

TEST(StubManager, TheArmatureStopsClimbingAtTheTopOfItsHierarchy) {
    StubRig s(6, 6.0f);
    // Six stacks burst at once, but three climbs already reach the stub, which has no parent. The
    // other three must leave the armature there.
    s.stub->GetStubDamage(6.0f);
    EXPECT_EQ(s.stub->armature.get(), &s.stub->object());  // the stub is at the scene root
}

TEST(StubManager, EachBurstCoinPaysByTheIncomeLevelOneSecondAfterTheHit) {
    struct Case {
        int incomeLevel;
        float perCoin;
    };
    for (const Case c : {Case{1, 1.0f}, Case{6, 2.0f}}) {
        StubRig s(2, 2.0f);
        // Saved after the stub was created, so the income level has to be read at the hit or
        // later.
        s.rig.world.store().setInt("IncomeLevel", c.incomeLevel);
        s.stub->GetStubDamage(1.0f);  // bursts stack 0: two coins
        // Nothing is paid 1.4 s after the hit, and both coins are in by 1.6 s.
        s.rig.seconds(1.4f);
        EXPECT_FLOAT_EQ(s.banked(), 0.0f) << "IncomeLevel " << c.incomeLevel;
        s.rig.seconds(0.2f);
        EXPECT_FLOAT_EQ(s.banked(), 2.0f * c.perCoin) << "IncomeLevel " << c.incomeLevel;
    }
}

// The bonus is 2 * (level / 5) in whole numbers: level 9 still gives 12, and level 10 gives 14.
TEST(StubManager, HealthGrowsByTwoForEveryFiveSavedLevels) {
    struct Case {
        int level;
        float health;
    };
    for (const Case c :
         {Case{0, 10.0f}, Case{4, 10.0f}, Case{5, 12.0f}, Case{9, 12.0f}, Case{10, 14.0f}}) {
        StubRig s(4, 10.0f, c.level);
        EXPECT_FLOAT_EQ(s.stub->health, c.health) << "level " << c.level;
        EXPECT_EQ(s.text->text(), std::to_string(static_cast<int>(c.health)));
    }
}

TEST(StubManager, AHitSquashesTheSecondChildsMeshAndReleasesIt) {
    StubRig s(4, 10.0f);
    s.stub->GetStubDamage(1.0f);
    s.rig.frames(8);  // 0.133 s: at full squash and on the way back
    // The mesh is already on its way back at this frame, so the check asks for a high weight and
    // not for the peak.
    EXPECT_GT(s.mesh->blendShapeWeight(0), 80.0f);
    s.rig.seconds(0.2f);
    EXPECT_FLOAT_EQ(s.mesh->blendShapeWeight(0), 0.0f);
}

TEST(StubManager, AStubWithoutHealthBurstsEveryStackOnItsFirstHit) {
    StubRig s(3, 0.0f);
    // The message is logged on creation, before the stub has been hit.
    EXPECT_TRUE(s.rig.logged(
        "StubManager on 'Stub': health is 0 or less, so the first hit bursts every stack"));
    s.stub->GetStubDamage(1.0f);
    // Stack 2 is the top one and bursts last, so it stands for the stacks below it.
    EXPECT_TRUE(s.burst(2));
    EXPECT_EQ(s.text->text(), "0");
}
