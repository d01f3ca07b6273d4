/*
 * Drives layered gates from damage to opening: each test builds its gate through LayerGateRig,
 * sends hits with LayerGateGetDamage and lets simulated time pass. Fractions and piece counts are
 * checked without waiting for frames, whereas the bar, the opened state and the face's offset need
 * time to catch up. The order of hit, wait and check therefore matters, and opened() gathers the
 * state that marks a finished opening.
 */
#include "game/gameplay/gates/LayerGateController.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/gates/GlassGateController.h"
#include "game/gameplay/gates/WoodGateController.h"
#include "tests/game/gameplay/gates/LayerGateRig.h"

namespace {

using game::GlassGateController;
using Gate = test::BuiltLayerGate<GlassGateController>;

// A glass gate over a buff gate of `buffAmount`, with no cover pieces of its own.
Gate glassGate(test::LayerGateRig& rig, float buffAmount = 3.0f) {
    return rig.layerGate<GlassGateController>("Untagged", buffAmount,
                                              [](GlassGateController&, engine::SceneObject&) {});
}

// True once the gate shows its buff gate and can be collected.
bool opened(const Gate& g) {
    return g.gate->IsOpen() && g.object->compareTag("Gate") && !g.collider->enabled() &&
           !g.cover->activeSelf() && g.normal->activeSelf();
}

}  // namespace

TEST(LayerGateController, FourHitsOfThreeStepTheFractionsAndPiecesAndOpenHalfASecondLater) {
    test::LayerGateRig rig;
    const Gate g = glassGate(rig);
    struct Hit {
        float past, now;
        int removed;
    };
    // Health is 10, so the totals 3, 6 and 9 give 0.3, 0.6 and 0.9, and the fourth total, 12, is
    // held at 1. Five pieces times these fractions is 1.5, 3, 4.5 and 5; rounded down, 1, 3, 4 and
    // 5 are gone, hence steps of 1, 2, 1 and 1.
    const std::vector<Hit> hits = {
        {0.0f, 0.3f, 1}, {0.3f, 0.6f, 2}, {0.6f, 0.9f, 1}, {0.9f, 1.0f, 1}};
    for (const Hit& hit : hits) {
        g.gate->LayerGateGetDamage(3.0f);
        EXPECT_FLOAT_EQ(g.gate->pastPercentage, hit.past);
        EXPECT_FLOAT_EQ(g.gate->percentage, hit.now);
        EXPECT_EQ(g.gate->currentChildCount - g.gate->pastChildCount, hit.removed);
        EXPECT_FALSE(g.gate->IsOpen());
        // The last hit skips this wait, since a full second would run past the half-second delay
        // that is measured after the loop.
        if (hit.now < 1.0f) {
            rig.seconds(1.0f);
            EXPECT_FLOAT_EQ(g.bar->fillAmount(), hit.now);
            EXPECT_TRUE(g.frame->activeSelf());
            EXPECT_FALSE(g.gate->IsOpen());
        }
    }
    EXPECT_EQ(g.gate->currentChildCount, 5);
    // The two waits bracket the delay: still closed at 0.4 s, open by 0.6 s.
    rig.seconds(0.4f);
    EXPECT_FALSE(g.frame->activeSelf()) << "the full bar hides its frame";
    EXPECT_FALSE(g.gate->IsOpen());
    rig.seconds(0.2f);
    EXPECT_TRUE(opened(g));
}

TEST(LayerGateController, OneHitAboveHealthTakesEveryPieceAndOpens) {
    test::LayerGateRig rig;
    const Gate g = glassGate(rig);
    g.gate->LayerGateGetDamage(25.0f);
    EXPECT_EQ(g.gate->pastChildCount, 0);
    EXPECT_EQ(g.gate->currentChildCount, 5);
    rig.seconds(0.6f);
    EXPECT_TRUE(opened(g));
}

TEST(LayerGateController, ACoveredGateIsNoBuffGateUntilItOpens) {
    test::LayerGateRig rig;
    const auto g = rig.layerGate<game::WoodGateController>(
        "WoodGate", 3.0f, [](game::WoodGateController&, engine::SceneObject&) {});
    // Nine of ten health leaves the fraction at 0.9, so even a wait well beyond the opening delay
    // must change nothing.
    g.gate->LayerGateGetDamage(9.0f);
    rig.seconds(2.0f);
    EXPECT_TRUE(g.object->compareTag("WoodGate"));
    EXPECT_TRUE(g.collider->enabled());
    EXPECT_FALSE(g.normal->activeSelf());
    EXPECT_FALSE(g.gate->IsOpen());
}

TEST(LayerGateController, HitsOnAFullGateRemoveNothingAndItOpensOnce) {
    test::LayerGateRig rig;
    const Gate g = glassGate(rig);
    g.gate->LayerGateGetDamage(10.0f);
    rig.seconds(0.3f);
    // This hit lands while the opening is still pending. Past and present fractions are then both
    // 1, so no piece is left to remove.
    g.gate->LayerGateGetDamage(4.0f);
    EXPECT_FLOAT_EQ(g.gate->pastPercentage, 1.0f);
    EXPECT_FLOAT_EQ(g.gate->percentage, 1.0f);
    EXPECT_EQ(g.gate->currentChildCount, g.gate->pastChildCount);
    rig.seconds(0.6f);
    ASSERT_TRUE(opened(g));
    // A tag that opening never sets makes a repeat visible: running the opening again would put
    // "Gate" back.
    g.object->setTag("Moved On");
    g.gate->ChangeGateNormal();
    EXPECT_TRUE(g.object->compareTag("Moved On")) << "a second opening changes nothing";
}

TEST(LayerGateController, TheOpenedFaceFillsTowardsTheBuffGatesSign) {
    struct Case {
        float buffAmount;  // of the buff gate under the cover
        bool positiveFace;
        float rest;
    };
    // A buff of exactly 0 counts as positive.
    for (const Case c : {Case{0.0f, true, -0.33f}, Case{-4.0f, false, 0.16f}}) {
        test::LayerGateRig rig;
        // The covered gate's own amount has the other sign, so its creation fills
        // the other face and only the opening can move this one.
        const float ownAmount = c.positiveFace ? -1.0f : 1.0f;
        const Gate g = rig.layerGate<GlassGateController>(
            "Untagged", c.buffAmount, [ownAmount](GlassGateController& gate, engine::SceneObject&) {
                gate.BuffAmount = ownAmount;
            });
        const engine::SceneObject& face = c.positiveFace ? *g.positive : *g.negative;
        rig.seconds(1.0f);
        EXPECT_FLOAT_EQ(Gate::offsetOf(face), 0.0f) << c.buffAmount;
        g.gate->LayerGateGetDamage(10.0f);
        // Long enough for the half-second delay and then the fill, which starts only with the
        // opening.
        rig.seconds(1.5f);
        EXPECT_NEAR(Gate::offsetOf(face), c.rest, 1e-4f) << c.buffAmount;
    }
}

TEST(LayerGateController, AHealthOfZeroOpensOnTheFirstHitWithALogLine) {
    test::LayerGateRig rig;
    const Gate g = rig.layerGate<GlassGateController>(
        "Untagged", 1.0f, [](GlassGateController& gate, engine::SceneObject&) { gate.health = 0; });
    EXPECT_TRUE(rig.world.log().contains("health must be above 0"));
    g.gate->LayerGateGetDamage(1.0f);
    // The fraction has to be exactly 1, although dividing the damage by a health of 0 would give
    // infinity.
    EXPECT_FLOAT_EQ(g.gate->percentage, 1.0f);
    rig.seconds(0.6f);
    EXPECT_TRUE(opened(g));
}
