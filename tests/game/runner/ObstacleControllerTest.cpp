/*
 * Checks how an obstacle loses health, shows it as text, pays out and switches its colliders off.
 * A test builds an ObstacleRig, whose obstacle() applies the test's setup lambda and then runs the
 * first frame, so the fields that decide the starting health have to be set in that lambda. After
 * that the test calls the controller directly, runs more frames where shrinking or payment needs
 * time, and reads the outcome from the text, the first collider, the captured log or the settings
 * store.
 */
#include "game/runner/ObstacleController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "tests/game/runner/ObstacleRig.h"
#include "tests/game/ui/LevelRig.h"

using game::ObstacleController;

namespace {
void shows(ObstacleController& o) {
    o.showHealthText = true;
}
}  // namespace

TEST(ObstacleController, HitsWearItDownToZeroThenItShrinksAndPaysThreeOnce) {
    test::ObstacleRig rig;
    test::RaiseCounter collects(game::GameController::OnCollectableCollected);
    ObstacleController& o = rig.obstacle("Block", [](ObstacleController& b) {
        shows(b);
        b.maxHealth = 5.0f;
    });
    EXPECT_EQ(test::ObstacleRig::shown(o), "5");

    // Health runs 5, 3, 1 and then 1 - 2 = -1, which is held at 0. The collider has to stay on as
    // long as a hit leaves something over.
    o.DecreaseHealth(2.0f);
    EXPECT_EQ(test::ObstacleRig::shown(o), "3");
    o.DecreaseHealth(2.0f);
    EXPECT_EQ(test::ObstacleRig::shown(o), "1");
    EXPECT_TRUE(o.colliders[0]->enabled());
    o.DecreaseHealth(2.0f);
    EXPECT_EQ(test::ObstacleRig::shown(o), "0");
    EXPECT_FLOAT_EQ(o.CurrentHealth(), 0.0f);  // never below 0
    EXPECT_FALSE(o.colliders[0]->enabled());   // no further contacts
    EXPECT_EQ(collects.count, 1);

    o.DecreaseHealth(2.0f);  // a late call is ignored: no second payment
    EXPECT_EQ(collects.count, 1);
    // 24 frames here and 33 below make 57 frames, or 0.95 s, just past the 0.9 s at which the
    // money is banked.
    rig.seconds(0.4f);
    EXPECT_NEAR(o.transform().localScale().x, 0.001f, 1e-5f);
    EXPECT_FLOAT_EQ(rig.banked(), 0.0f);  // banked 0.4 + 0.5 s after the hit
    rig.seconds(0.55f);
    EXPECT_FLOAT_EQ(rig.banked(), 3.0f);
}

// A standing block never reads 0: below one health (0.9, or a file's 0) it reads
// the one hit it still takes.
TEST(ObstacleController, TheNumberIsTheHealthTruncatedTowardZeroButAStandingBlockReadsOne) {
    const std::pair<float, const char*> cases[] = {
        {2.5f, "2"}, {0.9f, "1"}, {12.0f, "12"}, {0.0f, "1"}, {1.0f, "1"}};
    test::ObstacleRig rig;
    ObstacleController& o = rig.obstacle("Block", shows);
    for (const auto& [health, text] : cases) {
        // One obstacle takes the values in turn, so ChangeHealth has to replace the maximum and
        // rewrite the text each time, also right after a health of 0.
        o.ChangeHealth(health);
        EXPECT_FLOAT_EQ(o.MaxHealth(), health);
        EXPECT_EQ(test::ObstacleRig::shown(o), text);
    }
}

TEST(ObstacleController, AMissingHealthTextIsReportedOnEveryUpdateAndHealthKeepsCounting) {
    test::ObstacleRig rig;
    ObstacleController& o = rig.obstacle("Crate", [](ObstacleController& b) {
        shows(b);
        // obstacle() has already assigned a text, so the setup takes it away before the first
        // frame. shown() would dereference the null pointer, which is why this test reads the log
        // and CurrentHealth() instead.
        b.healthText = nullptr;
        b.maxHealth = 4.0f;
    });
    o.DecreaseHealth(1.0f);
    int lines = 0;
    for (const engine::LogEntry& e : rig.world.log().entries()) {
        lines += e.message == "Health text of object Crate is not assigned." ? 1 : 0;
    }
    EXPECT_EQ(lines, 2);  // first frame and the hit
    EXPECT_FLOAT_EQ(o.CurrentHealth(), 3.0f);
}

TEST(ObstacleController, HealthScalesOnceByTheStoredLevelInWholeSteps) {
    struct Case {
        std::optional<int> level;
        int perStep;
        float multiplier;
        float health;
    };
    // The results fit health * (1 + level / perStep * multiplier) with whole-number division:
    // level 11 at 4 per step is 2 steps, so 10 * 3 = 30; level 10 at 5 per step with 2.5 gives 10
    // * (1 + 5) = 60.
    const Case cases[] = {
        {std::nullopt, 4, 1.0f, 10.0f},  // no stored level counts as 0
        {3, 4, 1.0f, 10.0f},
        {4, 4, 1.0f, 20.0f},
        {7, 4, 1.0f, 20.0f},
        {8, 4, 1.0f, 30.0f},
        {11, 4, 1.0f, 30.0f},
        {10, 5, 2.5f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.value_or(-1));
        // The rig stores a level only when it is 0 or more, so -1 leaves the key unset.
        test::ObstacleRig rig(c.level.value_or(-1));
        ObstacleController& o = rig.obstacle("Block", [&c](ObstacleController& b) {
            shows(b);
            b.maxHealth = 10.0f;
            b.shouldIncreaseHealthPerLevel = true;
            b.numOfIncreasePerHealth = c.perStep;
            b.increasePerLevelMultiplier = c.multiplier;
        });
        EXPECT_FLOAT_EQ(o.MaxHealth(), c.health);
        EXPECT_FLOAT_EQ(o.CurrentHealth(), c.health);
        EXPECT_EQ(test::ObstacleRig::shown(o), ObstacleController::WholeNumberText(c.health));
    }
}

TEST(ObstacleController, ZeroLevelsPerStepIsReportedInsteadOfDividingByZero) {
    test::ObstacleRig rig(8);
    ObstacleController& o = rig.obstacle("Block", [](ObstacleController& b) {
        b.maxHealth = 10.0f;
        b.shouldIncreaseHealthPerLevel = true;
        b.numOfIncreasePerHealth = 0;
    });
    EXPECT_FLOAT_EQ(o.MaxHealth(), 10.0f);
    EXPECT_TRUE(rig.world.log().contains("numOfIncreasePerHealth is 0"));
}

TEST(ObstacleController, AnImmuneObstacleIgnoresDamageButACrashStillTurnsItsCollidersOff) {
    test::ObstacleRig rig;
    test::RaiseCounter collects(game::GameController::OnCollectableCollected);
    ObstacleController& o = rig.obstacle("Wall", [](ObstacleController& b) {
        shows(b);
        b.isObstacleImmune = true;
        b.maxHealth = 1.0f;
    });
    // Written after the first frame, so a hit that refreshed the text would replace this word with
    // a number.
    o.healthText->setText("untouched");
    o.DecreaseHealth(5.0f);
    EXPECT_FLOAT_EQ(o.CurrentHealth(), 1.0f);
    EXPECT_EQ(test::ObstacleRig::shown(o), "untouched");
    EXPECT_TRUE(o.colliders[0]->enabled());

    o.PlayerCrashed();
    EXPECT_FALSE(o.colliders[0]->enabled());
    EXPECT_FLOAT_EQ(o.CurrentHealth(), 1.0f);
    EXPECT_EQ(collects.count, 0);
}

TEST(ObstacleController, ACrashTurnsTheCollidersOffAndCostsOneHealth) {
    test::ObstacleRig rig;
    ObstacleController& o =
        rig.obstacle("Block", [](ObstacleController& b) { b.maxHealth = 3.0f; });
    o.PlayerCrashed();
    EXPECT_FALSE(o.colliders[0]->enabled());
    EXPECT_FLOAT_EQ(o.CurrentHealth(), 2.0f);
}

TEST(ObstacleController, OnlyAnObstacleUnderALevelEndIsAnEndOfLevelObstacle) {
    test::ObstacleRig rig;
    engine::SceneObject& plain = rig.world.createObject("Track");
    ObstacleController& ordinary = rig.obstacle(
        "Block", [](ObstacleController&) {}, &plain);
    EXPECT_FALSE(ordinary.IsEndGameObstacle());
    ordinary.EndGameOnLevelEnd();  // nothing to move, nothing logged
    EXPECT_FALSE(rig.world.log().contains("highscore"));
}
