#include "game/gameplay/gates/GlassController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameController.h"
#include "game/gameplay/gates/GlassGateController.h"
#include "tests/game/gameplay/gates/LayerGateRig.h"
#include "tests/support/CountingSound.h"

using game::GlassController;

namespace {

constexpr int kShards = 6;

// Where the last shard stands when the pane starts.
enum class LastShard {
    Cracked,     // under the cracked pane, like the others
    Active,      // beside it, active
    OwnBodyOff,  // under the cracked pane, with a disabled body of its own
};

// A glass gate (health 100, so it stays covered) with one pane of `health` two
// levels below it: the whole and cracked panes, the crack overlay, six shards and
// a box collider; four crack materials and the game controller's glass sound.
struct PaneRig {
    test::LayerGateRig rig;
    std::shared_ptr<test::CountingSound> glassSound = std::make_shared<test::CountingSound>();
    std::vector<std::shared_ptr<engine::Material>> stages;
    test::BuiltLayerGate<game::GlassGateController> gate;
    GlassController* pane = nullptr;
    engine::SceneObject* whole = nullptr;
    engine::SceneObject* cracked = nullptr;
    engine::SceneObject* overlay = nullptr;
    engine::BoxCollider* box = nullptr;
    std::vector<engine::SceneObject*> shards;

    explicit PaneRig(float health, LastShard last = LastShard::Cracked) {
        game::GameController::instance->GlassBreakSound = glassSound;
        for (int i = 0; i < GlassController::kCrackStages; ++i) {
            stages.push_back(std::make_shared<engine::Material>());
        }
        gate = rig.layerGate<game::GlassGateController>(
            "Untagged", 3.0f,
            [](game::GlassGateController& g, engine::SceneObject&) { g.health = 100.0f; });
        engine::World& w = rig.world;
        engine::SceneObject& panes = w.createObject("Panes", &gate.object->transform());
        engine::SceneObject& o = w.createObject("Pane", &panes.transform());
        o.setActive(false);
        o.setTag(GlassController::kTag);
        box = &o.addComponent<engine::BoxCollider>();
        whole = &w.createObject("Whole", &o.transform());
        cracked = &w.createObject("Cracked", &o.transform());
        overlay = &w.createObject("Overlay", &o.transform());
        overlay->addComponent<engine::MeshRenderer>();
        overlay->setActive(false);
        pane = &o.addComponent<GlassController>();
        for (int i = 0; i < kShards; ++i) {
            const bool beside = i == kShards - 1 && last == LastShard::Active;
            shards.push_back(
                &w.createObject("Shard", beside ? &o.transform() : &cracked->transform()));
            pane->brokenParts.emplace_back(*shards.back());
        }
        if (last == LastShard::OwnBodyOff) {
            shards.back()->addComponent<engine::PhysicsBody>().setEnabled(false);
        }
        pane->crackedMaterials = stages;
        pane->crackedGlassBase = cracked;
        pane->unbrokenGlassBase = whole;
        pane->brokenTexture = overlay;
        pane->glassHealth = health;
        o.setActive(true);
        rig.frames(1);
    }

    // The crack stage the overlay shows, or -1 when it is hidden.
    int shownStage() const {
        if (!overlay->activeSelf()) {
            return -1;
        }
        const auto shown = overlay->getComponent<engine::MeshRenderer>()->sharedMaterial();
        for (std::size_t i = 0; i < stages.size(); ++i) {
            if (stages[i] == shown) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int flyingShards() const {
        int n = 0;
        for (const engine::SceneObject* s : shards) {
            const auto* body = s->getComponent<engine::PhysicsBody>();
            n += body != nullptr && body->enabled() ? 1 : 0;
        }
        return n;
    }
    float gateDamage() const { return gate.gate->currentHealth; }
};

}  // namespace

TEST(GlassController, APaneOfEightHitOnceAPointShowsEveryStageInOrderAndShattersOnTheEighth) {
    PaneRig p(8.0f);
    EXPECT_TRUE(p.whole->activeSelf());
    EXPECT_FALSE(p.cracked->activeSelf());
    // The stage after each hit: at health 7, 6, 4 and 2; -1 where nothing changes.
    const std::vector<int> expected = {0, 1, 1, 2, 2, 3, 3};
    for (std::size_t hit = 0; hit < expected.size(); ++hit) {
        p.pane->BreakGate(1.0f);
        EXPECT_EQ(p.shownStage(), expected[hit]) << "after hit " << hit + 1;
        EXPECT_FALSE(p.pane->IsShattered());
    }
    EXPECT_FALSE(p.whole->activeSelf());
    EXPECT_TRUE(p.cracked->activeSelf());
    EXPECT_EQ(p.glassSound->plays, 4);

    p.pane->BreakGate(1.0f);
    EXPECT_TRUE(p.pane->IsShattered());
    EXPECT_FALSE(p.overlay->activeSelf());
    EXPECT_EQ(p.flyingShards(), kShards);
    EXPECT_TRUE(p.pane->brokenParts.empty());
    EXPECT_EQ(p.pane->transform().parent(), nullptr);
    EXPECT_FALSE(p.box->enabled());
    EXPECT_TRUE(p.rig.logged("Broken Object Count: 6"));
    EXPECT_FLOAT_EQ(p.gateDamage(), 9.0f);  // every hit, and 1 more for the shatter
}

TEST(GlassController, HitsThatJumpAThresholdSkipItsStage) {
    PaneRig p(8.0f);
    p.pane->BreakGate(3.0f);  // health 5: no stage
    EXPECT_EQ(p.shownStage(), -1);
    EXPECT_EQ(p.glassSound->plays, 0);
    p.pane->BreakGate(3.0f);  // health 2: stage 3
    EXPECT_EQ(p.shownStage(), 3);
    p.pane->BreakGate(3.0f);  // health -1: shatter
    EXPECT_TRUE(p.pane->IsShattered());
    EXPECT_FLOAT_EQ(p.gateDamage(), 10.0f);
}

TEST(GlassController, AShatteredPaneIgnoresLaterHits) {
    // Health 0.5 left truncates to 0: the pane shatters with health still above 0,
    // and a later hit must neither shatter it again nor pass damage on.
    PaneRig p(8.0f);
    p.pane->BreakGate(7.5f);
    ASSERT_TRUE(p.pane->IsShattered());
    p.pane->BreakGate(1.0f);
    EXPECT_FLOAT_EQ(p.gateDamage(), 8.5f);
    EXPECT_FLOAT_EQ(p.pane->glassHealth, 0.5f);
}

TEST(GlassController, ASmallPaneShattersWhenItReachesZero) {
    // Health 3: a quarter is 0.75, so stage 3's threshold truncates to 0 as well.
    PaneRig p(3.0f);
    p.pane->BreakGate(3.0f);
    EXPECT_TRUE(p.pane->IsShattered());
    EXPECT_EQ(p.flyingShards(), kShards);
    EXPECT_FLOAT_EQ(p.gateDamage(), 4.0f);
}

TEST(GlassController, EveryShardFliesBackOnTheShatter) {
    PaneRig p(1.0f);
    p.pane->BreakGate(1.0f);
    p.rig.frames(1);
    for (const engine::SceneObject* s : p.shards) {
        // One step of a force of z in [-200, -51] leaves the shard moving back.
        EXPECT_LT(s->getComponent<engine::PhysicsBody>()->velocity().z, 0.0f);
    }
}

TEST(GlassController, ShardsGetTheirBodiesOffOnTheFirstFrameAndTheShatterTurnsThemOn) {
    PaneRig p(1.0f);
    std::vector<const engine::PhysicsBody*> bodies;
    for (const engine::SceneObject* s : p.shards) {
        bodies.push_back(s->getComponent<engine::PhysicsBody>());
        ASSERT_NE(bodies.back(), nullptr);
        EXPECT_FALSE(bodies.back()->enabled());
    }
    p.pane->BreakGate(1.0f);
    EXPECT_EQ(p.flyingShards(), kShards);
    for (std::size_t i = 0; i < p.shards.size(); ++i) {
        EXPECT_EQ(p.shards[i]->getComponent<engine::PhysicsBody>(), bodies[i]);
        EXPECT_EQ(p.shards[i]->components().size(), 1u);  // the body alone: no second one
    }
}

TEST(GlassController, AShardActiveAtStartOrWithItsOwnBodyIsLeftAsItWasUntilTheShatter) {
    struct Case {
        LastShard last;
        bool bodyAtStart;
        bool flies;
    };
    const Case cases[] = {{LastShard::Active, false, true}, {LastShard::OwnBodyOff, true, false}};
    for (const Case& c : cases) {
        PaneRig p(1.0f, c.last);
        const engine::SceneObject& shard = *p.shards.back();
        EXPECT_EQ(shard.getComponent<engine::PhysicsBody>() != nullptr, c.bodyAtStart);
        p.pane->BreakGate(1.0f);
        const auto* body = shard.getComponent<engine::PhysicsBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->enabled(), c.flies);
        EXPECT_EQ(p.flyingShards(), kShards - (c.flies ? 0 : 1));
    }
}
