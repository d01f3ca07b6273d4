/*
 * Puts stickmen through damage and checks the animator triggers, health text, flight along the
 * road and coin bowl that follow. Most tests use a stickman built by hand, whose animator has no
 * transitions, so a trigger stays set until the test reads and clears it. The last group loads the
 * shipped template and reads the animator's current state instead. Build has to run before a test
 * touches the rig's pointers, and time passes only when a test runs frames, so the effects of a
 * hit can be read before the next frame.
 */
#include "game/gameplay/StickmanManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/gameplay/CoinBowlController.h"
#include "tests/game/ui/ShippedGame.h"

using game::StickmanManager;

namespace {

// The five triggers, with no transitions, so each stays set until the rig reads it.
constexpr const char* kStickmanStates = R"json({
  "parameters": [
    {"name": "Run", "type": "trigger"}, {"name": "Die", "type": "trigger"},
    {"name": "DieFront", "type": "trigger"}, {"name": "HitFront", "type": "trigger"},
    {"name": "HitBehind", "type": "trigger"}
  ],
  "clips": [{"name": "Idle", "length": 1, "loop": true}],
  "states": [{"name": "Idle", "clip": "Idle"}]
})json";

// Fired reports in this order, whatever order the triggers were set in.
constexpr const char* kTriggers[] = {"Run", "Die", "DieFront", "HitFront", "HitBehind"};
constexpr float kTolerance = 1e-3f;

// A stickman on the track: a trigger box, an animator, a health text and a coin bowl
// with its own body as a child. Frames are 1/60 s.
class StickmanRig : public ::testing::Test {
  protected:
    StickmanRig() {
        // Log lines are kept in memory instead of printed, so a test can search them.
        world.log().setStderr(false);
        world.log().setCapture(true);
        world.runFrame();
    }

    // Builds a stickman of `health` at `position`, a runner when `runner`.
    void Build(float health, bool runner, engine::Vec3 position = {0.0f, 0.0f, 20.0f}) {
        engine::SceneObject& o = world.createObject("Stickman");
        // The object stays inactive until health, runner flag and references are set, so the
        // manager starts with the values of the test and not with its defaults.
        o.setActive(false);  // fields first, then the creation step
        o.setTag(StickmanManager::kTag);
        o.transform().setPosition(position);
        collider = &o.addComponent<engine::BoxCollider>();
        collider->setTrigger(true);
        animator = &o.addComponent<engine::Animator>(engine::AnimatorController::fromJson(
            nlohmann::json::parse(kStickmanStates), "stickman.json", world.log()));
        text = &world.createObject("Health", &o.transform()).addComponent<engine::TextMesh>();
        bowl = &world.createObject("Bowl", &o.transform());
        bowl->addComponent<engine::PhysicsBody>();
        // The manager's own `animator` is left unset here on purpose of the creation test, which
        // expects it to be filled in by the time Build returns.
        stickman = &o.addComponent<StickmanManager>();
        stickman->health = health;
        stickman->runningStickman = runner;
        stickman->healthText = text;
        stickman->coinBowlController = &bowl->addComponent<game::CoinBowlController>();
        o.setActive(true);
        world.runFrame();
    }

    // Seeds the world's random source so the next flight sets off towards `sign`.
    void SeedSideways(float sign) {
        for (uint64_t seed = 1;; ++seed) {
            // A probe with the same seed draws the same first number as the world will: up to 0.5
            // stands for a positive sign, above it for a negative one. Nothing else may draw from
            // the world's source between this call and the start of the flight, or the direction
            // is no longer fixed.
            engine::Random probe(seed);
            if ((probe.value() <= 0.5f) == (sign > 0.0f)) {
                world.random().seed(seed);
                return;
            }
        }
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    // Rounds to the nearest frame, so 0.7 s gives 42 frames even if the float product falls just
    // short of 42.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The triggers set since the last call, in the order of kTriggers; clears them.
    std::vector<std::string> Fired() {
        std::vector<std::string> fired;
        for (const char* t : kTriggers) {
            // Reading a trigger does not clear it, so it is reset here. Otherwise the next call
            // would report the same hit again.
            if (animator->getBool(t)) {
                fired.emplace_back(t);
                animator->resetTrigger(t);
            }
        }
        return fired;
    }

    engine::Vec3 Position() const { return stickman->transform().position(); }

    // Owns the objects behind the pointers below. They are null until Build has run, and
    // `stickman` must not be used once its object has been destroyed.
    engine::World world;
    engine::SceneObject* bowl = nullptr;
    engine::BoxCollider* collider = nullptr;
    engine::Animator* animator = nullptr;
    engine::TextMesh* text = nullptr;
    StickmanManager* stickman = nullptr;
};

using Triggers = std::vector<std::string>;

TEST_F(StickmanRig, CreationShowsHealthInItsDefaultTextForm) {
    Build(12.5f, false);
    EXPECT_EQ(text->text(), "12.5");
    EXPECT_EQ(stickman->animator.get(), animator);
    // Looks through the log from the start of the rig: a fully wired stickman must not cause a
    // line that mentions its manager.
    for (const engine::LogEntry& e : world.log().entries()) {
        EXPECT_EQ(e.message.find("StickmanManager"), std::string::npos) << e.message;
    }
}

// Health goes 10, 6, 2, -2. The first two hits leave some and play a hit, and the third takes it
// below zero and kills.
TEST_F(StickmanRig, StandingStickmanIsHitTwiceThenDiesAndThrowsItsBowl) {
    Build(10.0f, false);
    stickman->Damage(4.0f);
    EXPECT_EQ(Fired(), Triggers{"HitFront"});
    EXPECT_EQ(text->text(), "6");
    stickman->Damage(4.0f);
    EXPECT_EQ(Fired(), Triggers{"HitFront"});
    EXPECT_EQ(text->text(), "2");

    stickman->Damage(4.0f);
    EXPECT_EQ(Fired(), Triggers{"Die"});
    EXPECT_TRUE(stickman->IsDead());
    EXPECT_FALSE(text->object().activeSelf());
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(stickman->startedToRun);

    // The bowl is still attached 0.7 s after the death and has left by 0.8 s, so the throw is
    // delayed and falls between the two checks.
    Seconds(0.7f);
    EXPECT_EQ(bowl->transform().parent(), &stickman->transform());
    Seconds(0.1f);
    EXPECT_EQ(bowl->transform().parent(), nullptr);
    EXPECT_TRUE(stickman->object().activeSelf());  // the body stays
}

// Health goes 10, 7, 4, -1. The first hit makes the runner flee instead of flinch, the second
// strikes it from behind, and the third drops it forwards.
TEST_F(StickmanRig, RunnerRunsOnItsFirstHitAndIsHitBehindAfterwards) {
    Build(10.0f, true);
    stickman->Damage(3.0f);
    EXPECT_EQ(Fired(), Triggers{"Run"});
    EXPECT_TRUE(stickman->startedToRun);
    Frames(10);
    stickman->Damage(3.0f);
    EXPECT_EQ(Fired(), Triggers{"HitBehind"});
    EXPECT_EQ(text->text(), "4");

    stickman->Damage(5.0f);
    EXPECT_EQ(Fired(), Triggers{"DieFront"});
    // Taken before another frame runs, so even one more step of the flight after death would break
    // the exact comparison below.
    const engine::Vec3 diedAt = Position();
    Seconds(1.0f);
    EXPECT_EQ(Position(), diedAt);  // the flight stopped with it
}

// Damage equal to the health leaves 0, which already counts as dead. The forward fall depends on
// being a runner, not on having started to run.
TEST_F(StickmanRig, RunnerKilledByItsFirstHitNeverRuns) {
    Build(4.0f, true);
    stickman->Damage(4.0f);
    EXPECT_EQ(Fired(), Triggers{"DieFront"});
    EXPECT_FALSE(stickman->startedToRun);
    Seconds(1.0f);
    EXPECT_EQ(Position(), (engine::Vec3{0.0f, 0.0f, 20.0f}));
}

TEST_F(StickmanRig, StartToRunStartsOnce) {
    Build(10.0f, true);
    stickman->StartToRun();
    const engine::RoutineHandle first = stickman->runningRoutine;
    stickman->StartToRun();
    EXPECT_EQ(Fired(), Triggers{"Run"});
    // A trigger set twice reads the same as one set once, so the unchanged handle is what shows
    // that no second flight was started.
    EXPECT_EQ(stickman->runningRoutine, first);
}

TEST_F(StickmanRig, HitsOnADeadStickmanChangeNothing) {
    Build(4.0f, false);
    stickman->Damage(5.0f);
    // Throws away the death trigger, so the next call shows just what the second hit sets.
    Fired();
    stickman->Damage(5.0f);
    EXPECT_TRUE(Fired().empty());
    // Stays at 4 - 5 = -1. A second hit that still counted would bring it to -6.
    EXPECT_FLOAT_EQ(stickman->health, -1.0f);
    EXPECT_EQ(text->text(), "-1");
}

TEST_F(StickmanRig, RunnerCoversSlowThenFastDistancesAndKeepsItsHeight) {
    Build(10.0f, true, {0.0f, 0.4f, 20.0f});
    stickman->Damage(1.0f);
    Seconds(1.0f);
    EXPECT_NEAR(Position().z, 20.0f + StickmanManager::SLOW_SPEED, 0.1f);
    // Runs past the 3 s slow phase, so the next second is covered wholly at the fast speed.
    Seconds(3.0f);
    const float at4 = Position().z;
    Seconds(1.0f);
    // The tolerance leaves room for a frame of travel, which is 5 / 60 = 0.083 at the fast speed.
    EXPECT_NEAR(Position().z - at4, StickmanManager::FAST_SPEED, 0.1f);
    EXPECT_FLOAT_EQ(Position().y, 0.4f);
}

// A runner setting off 0.25 from a road edge, towards it.
struct BounceCase {
    float startX;
    float sign;
};

// Adds the parameter through WithParamInterface because StickmanRig is already a test fixture.
// TestWithParam would bring in a second Test base.
class StickmanBounce : public StickmanRig, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(StickmanBounce, BouncesOffTheRoadEdgeBackTowardsTheCentre) {
    const BounceCase c = GetParam();
    // Seeded before the hit that starts the flight, since the direction is drawn from the world's
    // random source.
    SeedSideways(c.sign);
    Build(10.0f, true, {c.startX, 0.0f, 20.0f});
    stickman->Damage(1.0f);
    float farthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        world.runFrame();
        // Multiplying by the sign mirrors the left edge onto the right one, so the same checks
        // serve both cases.
        farthest = std::max(farthest, c.sign * Position().x);
    }
    EXPECT_NEAR(farthest, StickmanManager::ROAD_LIMIT, kTolerance);
    // A sixth of a second out to the edge, the rest of the second back.
    const float back = StickmanManager::HORIZONTAL_SPEED * (1.0f - 0.25f / 1.5f);
    // At 1.5 a second, 0.25 to the edge takes 1/6 s, and the other 5/6 s bring the runner 1.25
    // back, from 2.25 to 1.0. The 0.25 and 1.5 above are written out, so they must change along
    // with the start positions or the speed.
    EXPECT_NEAR(c.sign * Position().x, StickmanManager::ROAD_LIMIT - back, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(BothEdges, StickmanBounce,
                         ::testing::Values(BounceCase{2.0f, 1.0f}, BounceCase{-2.0f, -1.0f}));

// A runner setting off from `startZ`; the line lies 135 ahead of where it sets off.
class StickmanVanish : public StickmanRig, public ::testing::WithParamInterface<float> {};

TEST_P(StickmanVanish, ShrinksAwayOnceFarEnoughAheadOfItsStart) {
    const float startZ = GetParam();
    Build(10.0f, true, {0.0f, 0.0f, startZ});
    // This reference turns empty when the object is destroyed, so it can be tested at the end,
    // where the rig's plain pointers can't.
    engine::Ref<engine::SceneObject> self = stickman->object();
    stickman->Damage(1.0f);
    // 3 s slow (10.5 units), then 5 a second: the line is passed after about 27.9 s.
    Seconds(27.5f);
    // At 27.5 s the runner has covered 10.5 + 24.5 * 5 = 133 of the 135, so it must still be there
    // at full size.
    ASSERT_TRUE(self);
    EXPECT_LT(Position().z, startZ + StickmanManager::VANISH_DISTANCE);
    EXPECT_EQ(self->transform().localScale(), engine::Vec3::one());
    // The line is passed about 0.4 s into this wait, which leaves roughly 1.1 s to shrink and be
    // removed.
    Seconds(1.5f);
    EXPECT_FALSE(self);
}

// The second start lies beyond 135 itself, so a line fixed in the world instead of measured from
// the start would remove that runner far too early.
INSTANTIATE_TEST_SUITE_P(NearAndBeyondTheOldLine, StickmanVanish, ::testing::Values(0.0f, 140.0f));

// The shipped stickman, copied into a level: it loads and starts without an error
// line, and its animator plays the stickman's clips on hits.
class ShippedStickman : public ::testing::Test {
  protected:
    ShippedStickman() {
        engine::SceneLoader loader(*game.assets);
        engine::SceneObject* original =
            loader.loadTemplate(game.world, "templates/runner/Stickman.json");
        EXPECT_NE(original, nullptr);
        if (original != nullptr) {
            copy = &game.world.instantiate(*original);
            game.frames(1);
            stickman = copy->getComponent<StickmanManager>();
        }
    }
    // Needs a loaded stickman, so the tests assert the pointer before they call it.
    std::string_view State() const { return stickman->animator->currentState(); }

    test::ShippedGame game;
    engine::SceneObject* copy = nullptr;
    StickmanManager* stickman = nullptr;
};

TEST_F(ShippedStickman, LoadsWiredAndWithoutErrors) {
    ASSERT_NE(stickman, nullptr);
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
    EXPECT_TRUE(copy->compareTag(StickmanManager::kTag));
    EXPECT_TRUE(stickman->animator);
    EXPECT_TRUE(stickman->coinBowlController);
    EXPECT_EQ(stickman->healthText->text(), "10");
    EXPECT_EQ(State(), "Idle");
}

TEST_F(ShippedStickman, ItsClipsFollowTheHits) {
    ASSERT_NE(stickman, nullptr);
    stickman->Damage(3.0f);
    game.frames(1);
    EXPECT_EQ(State(), "HitFront");
    game.seconds(0.5f);
    EXPECT_EQ(State(), "Idle");
    // Takes the 7 health left after the first hit, so the stickman dies at exactly 0.
    stickman->Damage(7.0f);
    game.frames(1);
    EXPECT_EQ(State(), "Die");
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

TEST_F(ShippedStickman, ItsRunnerRunsIsHitBehindAndFallsOnItsFace) {
    ASSERT_NE(stickman, nullptr);
    // The template is a standing stickman, so it is turned into a runner before its first hit.
    stickman->runningStickman = true;
    stickman->Damage(3.0f);
    game.frames(1);
    EXPECT_EQ(State(), "Run");
    game.seconds(1.0f);
    // The bowl rides along with the fleeing figure.
    const engine::Transform& bowl = stickman->coinBowlController->transform();
    EXPECT_NEAR(bowl.position().z - copy->transform().position().z, -0.5f, 1e-3f);
    stickman->Damage(3.0f);
    game.frames(1);
    EXPECT_EQ(State(), "HitBehind");
    game.seconds(0.5f);
    // Once the hit clip is over the figure goes back to running, where a standing one goes back to
    // idle.
    EXPECT_EQ(State(), "Run");
    stickman->Damage(5.0f);
    game.frames(1);
    EXPECT_EQ(State(), "DieFront");
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

}  // namespace
