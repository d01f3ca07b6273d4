/*
 * Checks the easing curves against one shared table of expected results. Three tests walk that
 * table: the first ties its rows to the enum order and names, the second checks the end points,
 * the clamp and the halfway value, and the third samples the curves marked as staying within [0,
 * 1]. A new ease needs a row at the position of its enum number, or the first test fails.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::evaluate;

namespace {

// One row of expectations. The name is compared with easeName and also printed by SCOPED_TRACE, so
// a failure inside a loop tells which curve broke.
struct EaseCase {
    Ease ease;
    const char* name;
    float middle;       // the value at t = 0.5
    bool staysInRange;  // never leaves [0, 1] (back and elastic curves overshoot)
};

// Every ease, with its textbook value halfway.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f, true},
    {Ease::InQuad, "InQuad", 0.25f, true},
    {Ease::OutQuad, "OutQuad", 0.75f, true},
    {Ease::InOutQuad, "InOutQuad", 0.5f, true},
    {Ease::InCubic, "InCubic", 0.125f, true},
    {Ease::OutCubic, "OutCubic", 0.875f, true},
    {Ease::InOutCubic, "InOutCubic", 0.5f, true},
    {Ease::InQuart, "InQuart", 0.0625f, true},
    {Ease::OutQuart, "OutQuart", 0.9375f, true},
    {Ease::InOutQuart, "InOutQuart", 0.5f, true},
    {Ease::InQuint, "InQuint", 0.03125f, true},
    {Ease::OutQuint, "OutQuint", 0.96875f, true},
    {Ease::InOutQuint, "InOutQuint", 0.5f, true},
    {Ease::InSine, "InSine", 0.29289322f, true},
    {Ease::OutSine, "OutSine", 0.70710678f, true},
    {Ease::InOutSine, "InOutSine", 0.5f, true},
    {Ease::InExpo, "InExpo", 0.03125f, true},
    {Ease::OutExpo, "OutExpo", 0.96875f, true},
    {Ease::InOutExpo, "InOutExpo", 0.5f, true},
    {Ease::InCirc, "InCirc", 0.13397460f, true},
    {Ease::OutCirc, "OutCirc", 0.86602540f, true},
    {Ease::InOutCirc, "InOutCirc", 0.5f, true},
    {Ease::InBack, "InBack", -0.0876975f, false},
    {Ease::OutBack, "OutBack", 1.0876975f, false},
    {Ease::InOutBack, "InOutBack", 0.5f, false},
    {Ease::InElastic, "InElastic", -0.015625f, false},
    {Ease::OutElastic, "OutElastic", 1.015625f, false},
    {Ease::InOutElastic, "InOutElastic", 0.5f, false},
    {Ease::InBounce, "InBounce", 0.234375f, true},
    {Ease::OutBounce, "OutBounce", 0.765625f, true},
    {Ease::InOutBounce, "InOutBounce", 0.5f, true},
};

}  // namespace

TEST(Ease, TableCoversEveryEase) {
    // A fatal check, so that a table shorter than the enum stops the test here and the loop below
    // never reads past its end.
    ASSERT_EQ(std::size(kCases), static_cast<std::size_t>(engine::kEaseCount));
    for (int i = 0; i < engine::kEaseCount; ++i) {
        EXPECT_EQ(kCases[i].ease, static_cast<Ease>(i));
        EXPECT_STREQ(engine::easeName(kCases[i].ease), kCases[i].name);
    }
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(evaluate(c.ease, 1.0f), 1.0f);
        // Outside [0, 1] the progress is clamped.
        EXPECT_EQ(evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(evaluate(c.ease, 1.5f), 1.0f);
        // The formulas themselves meet the end points (no jump at the clamp).
        EXPECT_NEAR(evaluate(c.ease, 1e-6f), 0.0f, 2e-3f);
        // The tolerance of 2e-3 leaves room for curves that are steep at an end: InCirc at 1 -
        // 1e-6 is still about sqrt(2e-6) = 0.0014 short of 1.
        EXPECT_NEAR(evaluate(c.ease, 1.0f - 1e-6f), 1.0f, 2e-3f);
        EXPECT_NEAR(evaluate(c.ease, 0.5f), c.middle, 1e-5f);
    }
}

TEST(Ease, CurvesWithoutOvershootStayInRange) {
    for (const EaseCase& c : kCases) {
        if (!c.staysInRange) {
            continue;
        }
        SCOPED_TRACE(c.name);
        // Takes 1001 samples, both ends included; the 1e-6 margins below allow for float rounding.
        for (int i = 0; i <= 1000; ++i) {
            float v = evaluate(c.ease, static_cast<float>(i) / 1000.0f);
            EXPECT_GE(v, -1e-6f);
            EXPECT_LE(v, 1.0f + 1e-6f);
        }
    }
}
