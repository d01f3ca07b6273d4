/*
 * Builds single buff gates through the rig and follows them from creation to removal. Creation
 * settles the amount, scaled by the stored level where asked, and shows it as text, face and strip
 * material. Hits then change the amount and animate the gate, and deactivation plays the effects
 * and folds the gate until its object is destroyed. Amounts, text and faces are checked straight
 * after a call, while animations need frames to run first.
 */
#include "game/runner/gate/GateController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Ref.h"
#include "game/runner/gate/GateBuffType.h"
#include "game/runner/gate/NormalGateController.h"
#include "tests/game/runner/gate/GateRig.h"

using game::GateBuffType;
using game::NormalGateController;
using Gate = test::BuiltGate<NormalGateController>;

namespace {

// The returned function runs while the gate's object is still inactive, so the amount and kind are
// in place before the gate is created and draws its face.
auto amountOf(float amount, GateBuffType kind = GateBuffType::Power) {
    return [amount, kind](NormalGateController& g) {
        g.BuffAmount = amount;
        g.currentGateBuffType = kind;
    };
}

}  // namespace

// ==== Face ====

TEST(GateController, TheFaceShowsTheSignedAmountOverTheKindOnTheFaceOfItsSign) {
    // Zero counts as positive: it gets a plus sign, the positive face and the positive strip.
    // Fractions are kept, and thousands are shortened, so 1200 reads +1.2K. The text is checked
    // without running a frame, so the gate must fill it in while it is being created.
    struct Case {
        float amount;
        GateBuffType kind;
        const char* text;
        bool positive;
    };
    const Case cases[] = {
        {0.0f, GateBuffType::Power, "+0\nPower", true},
        {-3.0f, GateBuffType::DrawRate, "-3\nDraw Rate", false},
        {5.0f, GateBuffType::Power, "+5\nPower", true},
        {2.5f, GateBuffType::Range, "+2.5\nRange", true},
        {1200.0f, GateBuffType::FireRate, "+1.2K\nFire Rate", true},
        {-0.5f, GateBuffType::Range, "-0.5\nRange", false},
    };
    test::GateRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Gate g = rig.gate<NormalGateController>("Gate", amountOf(c.amount, c.kind));
        EXPECT_EQ(g.text->text(), c.text);
        EXPECT_EQ(g.positive->activeSelf(), c.positive);
        EXPECT_EQ(g.negative->activeSelf(), !c.positive);
        EXPECT_EQ(g.strip->sharedMaterial(),
                  c.positive ? rig.positiveGradient : rig.negativeGradient);
    }
}

// Clearing GateText only cuts the gate's link to the text. The mesh itself still exists, so its
// empty string shows that nothing was written, while the face and strip must still follow the
// sign.
TEST(GateController, AGateWithoutTextStillShowsTheFaceOfItsSign) {
    test::GateRig rig;
    const Gate g = rig.gate<NormalGateController>("Gate", [](NormalGateController& gate) {
        gate.BuffAmount = -4.0f;
        gate.GateText = nullptr;
    });
    EXPECT_EQ(g.text->text(), "");
    EXPECT_TRUE(g.negative->activeSelf());
    EXPECT_FALSE(g.positive->activeSelf());
    EXPECT_EQ(g.strip->sharedMaterial(), rig.negativeGradient);
}

// The expected amounts fit amount * (1 + steps * multiplier), where steps is level / levelsPerStep
// in whole numbers. Level 7 with 4 levels per step gives 1 step, so 5 becomes 10, the same as at
// level 4. Level 10 with 5 per step and a multiplier of 2.5 gives 2 * (1 + 2 * 2.5) = 12. A
// negative amount moves further below zero, from -5 to -10.
TEST(GateController, PerLevelScalingGrowsTheAmountAwayFromZeroEveryFewLevels) {
    struct Case {
        float amount;
        int level;
        int levelsPerStep;
        float multiplier;
        float scaled;
        const char* text;
    };
    const Case cases[] = {
        {5.0f, 3, 4, 1.0f, 5.0f, "+5\nPower"},     {5.0f, 4, 4, 1.0f, 10.0f, "+10\nPower"},
        {5.0f, 7, 4, 1.0f, 10.0f, "+10\nPower"},   {5.0f, 8, 4, 1.0f, 15.0f, "+15\nPower"},
        {-5.0f, 4, 4, 1.0f, -10.0f, "-10\nPower"}, {2.0f, 10, 5, 2.5f, 12.0f, "+12\nPower"},
    };
    test::GateRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at level " << c.level);
        // The level has to be stored before the gate is built, because the scaled amount is read
        // right after creation.
        rig.world.store().setInt(game::Data::Level, c.level);
        const Gate g = rig.gate<NormalGateController>("Gate", [&c](NormalGateController& gate) {
            gate.BuffAmount = c.amount;
            gate.currentGateBuffType = GateBuffType::Power;
            gate.shouldIncreaseAmountPerLevel = true;
            gate.numOfIncreasePerLevel = c.levelsPerStep;
            gate.increasePerLevelMultiplier = c.multiplier;
        });
        EXPECT_FLOAT_EQ(g.gate->GetBuffAmount(), c.scaled);
        EXPECT_EQ(g.text->text(), c.text);
    }
}

// Both gates stand at level 8, so the level itself is no reason for the amount to stay at 5. With
// zero levels per step there is no step count to work out, so the gate keeps its amount and logs
// the reason.
TEST(GateController, ScalingIsSkippedWhenSwitchedOffAndRefusedWithoutLevelsPerStep) {
    test::GateRig rig(8);
    const Gate off = rig.gate<NormalGateController>("Off", amountOf(5.0f));
    EXPECT_FLOAT_EQ(off.gate->GetBuffAmount(), 5.0f);

    const Gate zero = rig.gate<NormalGateController>("Zero", [](NormalGateController& gate) {
        gate.BuffAmount = 5.0f;
        gate.shouldIncreaseAmountPerLevel = true;
        gate.numOfIncreasePerLevel = 0;
    });
    EXPECT_FLOAT_EQ(zero.gate->GetBuffAmount(), 5.0f);
    EXPECT_TRUE(rig.world.log().contains("numOfIncreasePerLevel must be at least 1"));
}

// ==== Hits ====

TEST(GateController, AHitAcrossZeroFlipsTheFaceAndRunsThePositiveFillWithItsOwnMaterial) {
    test::GateRig rig;
    const Gate g = rig.gate<NormalGateController>("Gate", amountOf(-2.0f, GateBuffType::DrawRate));
    // Lets the negative face finish its own fill first, so that the hit starts from a gate at
    // rest.
    rig.seconds(0.3f);
    EXPECT_NEAR(Gate::offsetOf(*g.negative), game::GateController::kNegativeFill, 1e-5f);

    // The hit takes -2 to 1. Amount, text, face and strip all change inside this call, before the
    // next frame.
    g.gate->BuffGateAmount(3.0f);
    EXPECT_FLOAT_EQ(g.gate->GetBuffAmount(), 1.0f);
    EXPECT_EQ(g.text->text(), "+1\nDraw Rate");
    EXPECT_TRUE(g.positive->activeSelf());
    EXPECT_FALSE(g.negative->activeSelf());
    EXPECT_EQ(g.strip->sharedMaterial(), rig.positiveGradient);

    rig.frames(6);  // 0.1 s: the bounce's peak, a third of the way to the fill's end
    EXPECT_GT(g.object->transform().localScale().x, 1.05f);
    // The fill runs towards a negative offset, so these two bounds say that it has started and has
    // not yet arrived.
    EXPECT_LT(Gate::offsetOf(*g.positive), -0.05f);
    EXPECT_GT(Gate::offsetOf(*g.positive), game::GateController::kPositiveFill);

    // With the 6 frames above, this makes 0.5 s since the hit, enough for the fill to end and the
    // scale to return to exactly 1.
    rig.seconds(0.4f);
    EXPECT_NEAR(Gate::offsetOf(*g.positive), game::GateController::kPositiveFill, 1e-5f);
    EXPECT_FLOAT_EQ(g.object->transform().localScale().x, 1.0f);
    // The faces drew with copies of their own; the shared material never moved.
    EXPECT_NE(g.positive->getComponent<engine::MeshRenderer>()->sharedMaterial(), rig.faceMaterial);
    EXPECT_EQ(rig.faceMaterial->mainTextureOffset.x, 0.0f);
}

// This overload takes the cooldown first and the amount second. Time gathers only through the
// calls, and the amount jumps by the full 2 once 0.25 s have come together.
TEST(GateController, TheTimedRaiseAddsOnceItsCooldownHasGatheredAndDoesNotBounce) {
    test::GateRig rig;
    const Gate g = rig.gate<NormalGateController>("Gate", amountOf(1.0f));
    rig.frames(1);
    // Each call between frames gathers one frame (1/60 s); 0.25 s take 15 or 16.
    auto raiseFor = [&](int calls) {
        for (int i = 0; i < calls; ++i) {
            g.gate->BuffGateAmount(0.25f, 2.0f);
            rig.frames(1);
            // Checked after each frame, so a bounce on the very call that raises the amount would
            // be seen.
            EXPECT_FLOAT_EQ(g.object->transform().localScale().x, 1.0f);
        }
    };
    // Ten calls gather about 0.17 s, too little for a raise. Twenty make about 0.33 s and one
    // raise, from 1 to 3. Forty make about 0.67 s and two raises, whether or not time left over
    // from the first counts towards the second.
    raiseFor(10);
    EXPECT_FLOAT_EQ(g.gate->GetBuffAmount(), 1.0f);
    raiseFor(10);
    EXPECT_FLOAT_EQ(g.gate->GetBuffAmount(), 3.0f);
    EXPECT_EQ(g.text->text(), "+3\nPower");
    raiseFor(20);
    EXPECT_FLOAT_EQ(g.gate->GetBuffAmount(), 5.0f);
}

// ==== Deactivation ====

TEST(GateController, TakingAGateBurstsVibratesSoundsAndFoldsItAway) {
    test::GateRig rig;
    const Gate g = rig.gate<NormalGateController>("Gate", amountOf(4.0f));
    g.object->transform().setPosition({1.0f, 0.0f, 5.0f});
    // The handle outlives the gate and tells whether it still exists. The pointer in g may be
    // followed only while this is true.
    const engine::Ref<engine::SceneObject> gateRef = g.object;

    g.gate->DeactivateGate(true);
    EXPECT_TRUE(g.gate->IsDeactivated());
    EXPECT_FALSE(g.collider->enabled());
    ASSERT_EQ(rig.bursts(), 1);
    // The burst appears one unit above the gate's position and keeps the 90 degree turn that the
    // rig gave its template.
    const engine::Transform& burst = rig.world.find("Burst")->transform();
    EXPECT_FLOAT_EQ(burst.position().x, 1.0f);
    EXPECT_FLOAT_EQ(burst.position().y, 1.0f);
    EXPECT_FLOAT_EQ(burst.position().z, 5.0f);
    EXPECT_NEAR(burst.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(rig.mediumVibrations(), 1);
    EXPECT_EQ(rig.positiveSound->plays, 1);
    EXPECT_EQ(rig.negativeSound->plays, 0);

    // A second deactivation, and hits on the folding gate, change nothing.
    g.gate->DeactivateGate(true);
    // An accepted hit would make the amount 7, so 4 shows that a taken gate ignores it.
    g.gate->BuffGateAmount(3.0f);
    EXPECT_FLOAT_EQ(g.gate->GetBuffAmount(), 4.0f);
    EXPECT_EQ(rig.bursts(), 1);
    EXPECT_EQ(rig.mediumVibrations(), 1);
    EXPECT_EQ(rig.positiveSound->plays, 1);

    // After 12 frames the gate must still exist, since the next lines read its transform. Only its
    // height shrinks; the width stays at 1. Another 15 frames, 0.45 s in all, see it destroyed.
    rig.seconds(0.2f);
    ASSERT_TRUE(gateRef);
    EXPECT_LT(g.object->transform().localScale().y, 0.9f);
    EXPECT_FLOAT_EQ(g.object->transform().localScale().x, 1.0f);
    rig.seconds(0.25f);
    EXPECT_FALSE(gateRef);
}

// The flag governs sound, burst and vibration together, but the collider is switched off either
// way. Zero plays the positive sound, matching the face it shows.
TEST(GateController, TheSoundFollowsTheSignAndNoEffectsMeansSilence) {
    struct Case {
        float amount;
        bool effects;
        int positivePlays;
        int negativePlays;
    };
    const Case cases[] = {
        {0.0f, true, 1, 0},
        {-2.0f, true, 0, 1},
        {3.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.effects ? " with" : " without"));
        // A new rig for each case starts the play, burst and vibration counts from zero.
        test::GateRig rig;
        const Gate g = rig.gate<NormalGateController>("Gate", amountOf(c.amount));
        g.gate->DeactivateGate(c.effects);
        EXPECT_EQ(rig.positiveSound->plays, c.positivePlays);
        EXPECT_EQ(rig.negativeSound->plays, c.negativePlays);
        EXPECT_EQ(rig.bursts(), c.effects ? 1 : 0);
        EXPECT_EQ(rig.mediumVibrations(), c.effects ? 1 : 0);
        EXPECT_FALSE(g.collider->enabled());
    }
}
