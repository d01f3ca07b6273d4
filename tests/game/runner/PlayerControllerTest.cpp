/*
 * Drives a player controller through a small running level and checks steering, knockback,
 * contacts, speed bands and hand evolution. RunRig wires the player under a spline follower and
 * leaves it on the start panel; play() switches to the gameplay panel, which lets the run begin.
 * Tests then feed the pointer, call the controller, raise static events, or place a tagged
 * collider on the player and run two frames so that a physics step reports the contact. Results
 * are read from the follower, the models, the log and event listeners, and those listeners must
 * unsubscribe because the static events outlive each test.
 */
#include "game/runner/PlayerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Pointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/TextMesh.h"
#include "engine/spline/SplinePath.h"
#include "game/core/ClampVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/SimpleAudioEvent.h"
#include "game/gameplay/HandGunActivater.h"
#include "game/runner/EndGameManager.h"
#include "game/runner/MoneyCollectableController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/SpeedBands.h"
#include "game/runner/gate/NormalGateController.h"
#include "game/ui/StartPanel.h"
#include "tests/game/ui/LevelRig.h"

using game::GateBuffType;
using game::PanelManager;
using game::PlayerController;

namespace {

// The one bool, Run, is what runs() reads back. There is a single looping state and no transition,
// so tests look at the parameter and not at the current state.
constexpr const char* kRunner = R"json({
  "parameters": [{"name": "Run", "type": "bool"}],
  "clips": [{"name": "Idle", "length": 1, "loop": true}],
  "states": [{"name": "Idle", "clip": "Idle"}]
})json";

// The amounts a float event reports while it lives.
struct AmountLog {
    // The log registers itself as the owner of the listener, so the destructor can remove exactly
    // this subscription by the same address.
    explicit AmountLog(engine::Event<float>& e) : event(e) {
        event.addOwned(this, [this](float amount) { amounts.push_back(amount); });
    }
    // The events logged here are static and live on after the test; a listener left behind would
    // write into a destroyed vector.
    ~AmountLog() { event.removeOwner(this); }
    // The listener captures this, so a copy would hold amounts but never receive any new ones.
    AmountLog(const AmountLog&) = delete;
    engine::Event<float>& event;
    std::vector<float> amounts;
};

// A speed asset holding `value`.
std::shared_ptr<game::FloatVariable> speedOf(float value) {
    // Each call makes a separate asset. Rigs share a speed only when a test hands the same pointer
    // to several of them.
    auto speed = std::make_shared<game::FloatVariable>();
    speed->Value = value;
    return speed;
}

// A level whose player rides a follower along a straight 100-unit track, on the
// start panel until play(). The player's first child is the hand, holding four
// hand models; the sideways limits are [-3, 3] and the speed 10 unless given.
struct RunRig : test::LevelRig {
    std::shared_ptr<game::FloatVariable> speed;
    std::shared_ptr<game::ClampVariable> limits = std::make_shared<game::ClampVariable>();
    // Members are initialised in the order they are declared, after the base class that owns the
    // world. The track must therefore stay above the player, and the player above the hand, since
    // each is the parent of the next.
    engine::SceneObject& path = world.createObject("Path");
    engine::SceneObject& track = world.createObject("Track");
    engine::SceneObject& playerObject = world.createObject("Player", &track.transform());
    engine::SceneObject& handObject = world.createObject("Hand", &playerObject.transform());
    engine::SceneObject& effect = world.createTemplate("Evolve Effect");
    engine::SceneObject& text = world.createTemplate("Evolved Text");
    engine::SplineFollower* follower = nullptr;
    engine::Animator* handAnimator = nullptr;
    PlayerController* player = nullptr;
    std::vector<engine::SceneObject*> models;

    explicit RunRig(int handStartLevel = 0, bool canSwipe = true,
                    std::shared_ptr<game::FloatVariable> sharedSpeed = speedOf(10.0f))
        : speed(std::move(sharedSpeed)) {
        limits->MinValue = -3.0f;
        limits->MaxValue = 3.0f;
        // Stored before the player becomes active, because the controller takes its starting hand
        // level from here: RunRig(1) comes up showing model 1.
        store().setInt("HandStartLevel", handStartLevel);
        // With a length of 100, one unit of track is 0.01 of the follower's position, so 0.5 is z
        // = 50 and a push of 10 is 0.1.
        engine::SplinePath& line = path.addComponent<engine::SplinePath>(
            std::vector<engine::Vec3>{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f}});
        follower = &track.addComponent<engine::SplineFollower>();
        follower->path = &line;
        text.addComponent<engine::TextMesh>();
        handAnimator = &handObject.addComponent<engine::Animator>();
        for (int level = 0; level < 4; ++level) {
            models.push_back(
                &world.createObject("Hand " + std::to_string(level), &handObject.transform()));
            // All models start hidden, so whichever one is visible later was shown by the
            // controller.
            models.back()->setActive(false);
        }
        // The player stays inactive while its components are added and its fields filled in, so
        // the controller is fully wired when it is switched on below and gets its first frame.
        playerObject.setActive(false);
        playerObject.setTag("Player");
        playerObject.addComponent<engine::BoxCollider>().setTrigger(true);
        playerObject.addComponent<engine::PhysicsBody>().setKinematic(true);
        playerObject.addComponent<engine::Animator>(engine::AnimatorController::fromJson(
            nlohmann::json::parse(kRunner), "runner.json", world.log()));
        player = &playerObject.addComponent<PlayerController>();
        player->playerSpeed = speed;
        player->platformLimits = limits;
        player->canSwipe = canSwipe;
        player->handEvolveEffect = &effect;
        player->handEvolvedText = &text;
        for (engine::SceneObject* m : models) {
            // The position in handMeshes is the hand level the model stands for, so the models
            // must be added in ascending order.
            player->handMeshes.emplace_back(m);
        }
        playerObject.setActive(true);
        frames(1);
    }
    // Switches to the gameplay panel and runs one frame.
    void play() {
        PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
        frames(1);
    }
    engine::Pointer& pointer() { return engine::Pointer::of(world); }
    float x() const { return playerObject.transform().localPosition().x; }
    bool runs() const { return playerObject.getComponent<engine::Animator>()->getBool("Run"); }
    // A speed band of `type` around the player, reached at the next physics step.
    engine::SceneObject& band(game::SpeedBandType type) {
        engine::SceneObject& o = touch("SpeedBand");
        // The box reaches 5 units to each side of the player. Two frames at 10 units a second
        // cover only a third of a unit, so the runner is still inside when the test looks.
        o.getComponent<engine::BoxCollider>()->setSize({10.0f, 10.0f, 10.0f});
        o.addComponent<game::SpeedBands>().speedBandType = type;
        return o;
    }
    // A collider tagged `tag` where the player stands now; two frames give a physics step.
    engine::SceneObject& touch(const std::string& tag, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o =
            world.createObject(tag, parent != nullptr ? &parent->transform() : nullptr);
        o.setTag(tag);
        // World position, set after parenting: the player sits under the moving track and the new
        // object may sit under another parent, so local coordinates would not line up.
        o.transform().setPosition(playerObject.transform().position());
        o.addComponent<engine::BoxCollider>();
        return o;
    }
};

}  // namespace

// ==== Steering ====

TEST(PlayerSteering, ADragMovesOneUnitPerHundredPixelsWithinTheLimits) {
    RunRig rig;
    rig.play();
    rig.pointer().feedDown({500.0f, 800.0f});
    rig.frames(1);
    EXPECT_FLOAT_EQ(rig.x(), 0.0f);  // the press frame only records
    // 250 pixels to the right give 2.5 units. The next 250 would lead to 5 and are held at 3, and
    // the 1000 back would lead from 3 to -7 and are held at -3. The change in height from 800 to
    // 900 has no effect.
    rig.pointer().feedMove({750.0f, 800.0f});
    rig.frames(1);
    EXPECT_NEAR(rig.x(), 2.5f, 1e-5f);
    rig.pointer().feedMove({1000.0f, 900.0f});
    rig.frames(1);
    EXPECT_FLOAT_EQ(rig.x(), 3.0f);
    rig.pointer().feedMove({0.0f, 900.0f});
    rig.frames(1);
    EXPECT_FLOAT_EQ(rig.x(), -3.0f);
}

TEST(PlayerSteering, AStillFingerAndANewPressElsewhereMoveNothing) {
    RunRig rig;
    rig.play();
    rig.pointer().feedDown({500.0f, 800.0f});
    rig.frames(10);
    EXPECT_FLOAT_EQ(rig.x(), 0.0f);
    // The finger lifts at 500 and comes down at 900. If the old position survived the release,
    // those 400 pixels would throw the player to the limit; only the 50 pixels dragged afterwards
    // may count, giving 0.5.
    rig.pointer().feedUp({500.0f, 800.0f});
    rig.frames(1);
    rig.pointer().feedDown({900.0f, 800.0f});
    rig.frames(1);
    EXPECT_FLOAT_EQ(rig.x(), 0.0f);
    rig.pointer().feedMove({950.0f, 800.0f});
    rig.frames(1);
    EXPECT_NEAR(rig.x(), 0.5f, 1e-5f);
}

TEST(PlayerSteering, TheRunStartsOnTheFirstGameplayFrameOnce) {
    RunRig rig;
    test::RaiseCounter started(PlayerController::OnGameStarted);
    // On the start panel, time alone must not start the run, so the follower stands still for all
    // 20 frames.
    rig.frames(20);
    EXPECT_EQ(started.count, 0);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 0.0f);

    rig.play();
    EXPECT_EQ(started.count, 1);
    EXPECT_TRUE(rig.player->isGameStarted);
    // The rig never assigns this field, so a match shows that the controller found the follower by
    // itself.
    EXPECT_EQ(rig.player->follower.get(), rig.follower);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 10.0f);
    EXPECT_TRUE(rig.runs());
    // Half a second at 10 units a second is about 5 units; the check below asks for more than 4
    // and so does not depend on the exact frame the run began.
    rig.frames(30);
    EXPECT_EQ(started.count, 1);
    EXPECT_GT(rig.playerObject.transform().position().z, 4.0f);
}

TEST(PlayerSteering, WithoutSwipingTheRunWaitsForTheFirstDrawnGun) {
    RunRig rig(0, false);
    test::RaiseCounter started(PlayerController::OnGameStarted);
    rig.play();
    rig.frames(10);
    EXPECT_EQ(started.count, 0);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 0.0f);
    // The event is raised by hand in place of a real draw animation. It has to release the waiting
    // run by the next frame, without another panel change.
    game::HandGunActivater::OnGunActivated.raise();
    rig.frames(1);
    EXPECT_EQ(started.count, 1);
}

// A finger held across the pause counts only what it drags after steering resumes.
TEST(PlayerSteering, ThePauseStopsSteeringAndResumingMidDragDoesNotJump) {
    RunRig rig;
    rig.play();
    rig.pointer().feedDown({500.0f, 800.0f});
    rig.frames(1);
    PanelManager::ShowPanel<game::PausePanel>(true, true);
    // These 300 pixels are dragged while paused and must be lost. The frame after resuming records
    // 800 as the new reference, so the move to 900 gives 1 unit; measured from 500 it would give 4
    // and hit the limit.
    rig.pointer().feedMove({800.0f, 800.0f});
    rig.frames(2);
    EXPECT_FLOAT_EQ(rig.x(), 0.0f);
    PanelManager::ShowLastPanelOnHistory();
    rig.frames(1);
    rig.pointer().feedMove({900.0f, 800.0f});
    rig.frames(1);
    EXPECT_NEAR(rig.x(), 1.0f, 1e-5f);
}

// ==== Knockback ====

TEST(PlayerKnockback, PushesBackAlongThePathButNeverBeforeItsStart) {
    RunRig rig;
    rig.play();
    // The player stands 5 units in and the push is 10, so the full distance would end at -0.05.
    // The push has to end at 0 instead, and after half of its second it must still be on the way
    // there.
    rig.follower->setPosition(0.05f);
    rig.player->KnockbackPlayer(10.0f, 1.0f, true);
    // No frame has run since the call, so KnockbackPlayer itself has to stop the follower.
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 0.0f);
    rig.frames(30);
    EXPECT_GT(rig.follower->position(), 0.0f);
    rig.frames(30);
    EXPECT_FLOAT_EQ(rig.follower->position(), 0.0f);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 10.0f);
    EXPECT_TRUE(rig.world.log().contains("Knockback done."));
}

TEST(PlayerKnockback, ForceIsCappedAtAQuarterOfThePath) {
    RunRig rig;
    rig.play();
    rig.follower->setPosition(0.5f);
    rig.player->KnockbackPlayer(40.0f, 1.0f, true);
    EXPECT_TRUE(rig.world.log().contains("Too much force for knockback. Setting it to 25f."));
    // Capped to 25, the push ends at 0.5 - 0.25 = 0.25; uncapped it would end at 0.1. The frame
    // count matters, since a single frame of running adds about 0.0017, well beyond the tolerance.
    rig.frames(60);
    EXPECT_NEAR(rig.follower->position(), 0.25f, 1e-4f);
}

// The second push starts where the first has got to; both restore the speed.
TEST(PlayerKnockback, ASecondKnockbackRunsFromTheCurrentPosition) {
    RunRig rig;
    rig.play();
    rig.follower->setPosition(0.5f);
    rig.player->KnockbackPlayer(10.0f, 1.0f, true);
    rig.frames(30);
    // Kept because the first push is only partly done here; the second one must be measured from
    // this point and not from 0.5.
    const float midway = rig.follower->position();
    rig.player->KnockbackPlayer(10.0f, 1.0f, true);
    rig.frames(30);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 10.0f);  // the first ended and restored it
    // The follower's speed is already back at 10 while the second push is still going. The push
    // must nevertheless end 0.1 behind its own start, so the returning speed may not add to its
    // distance.
    rig.frames(30);
    EXPECT_NEAR(rig.follower->position(), midway - 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 10.0f);
}

// ==== Contacts ====

TEST(PlayerContacts, AnObstacleStopsTheRunKnocksBackAndLosesOneHealth) {
    RunRig rig;
    rig.play();
    rig.frames(120);  // 20 units, a fifth of the track
    engine::SceneObject& block = rig.touch("Obstacle");
    auto& obstacle = block.addComponent<game::ObstacleController>();
    // Set before the next frame, so the contact finds a health of 5 and the crash takes it to 4.
    obstacle.ChangeHealth(5.0f);
    const float before = rig.follower->position();
    rig.frames(2);
    EXPECT_FLOAT_EQ(obstacle.CurrentHealth(), 4.0f);
    EXPECT_FALSE(rig.runs());
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 0.0f);
    rig.frames(60);
    // The wide tolerance, one unit of track, allows for the little the runner covers before the
    // contact and after the push; a frame of running is only about 0.0017.
    EXPECT_NEAR(rig.follower->position(), before - 0.1f, 0.01f);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 10.0f);
    EXPECT_FALSE(rig.runs());  // the run animation stays off
}

// One row of the level-end test: whether the gameplay panel is still current at the contact, and
// how many completions must then be raised. The name becomes part of the test's name.
struct EndCase {
    const char* name;
    bool gameplayCurrent;
    int completions;
};

class PlayerLevelEnd : public ::testing::TestWithParam<EndCase> {};

// The level end stops the player and plays the sound whichever panel is current;
// the game controller only completes the level from the gameplay panel.
TEST_P(PlayerLevelEnd, StopsThePlayerAndAsksTheControllerToComplete) {
    RunRig rig;
    engine::SynthDescription sound;
    // One second is long enough for the clip to be still playing when isPlaying() is checked, at
    // most two frames after the contact.
    sound.duration = 1.0f;
    auto completed = std::make_shared<game::SimpleAudioEvent>();
    completed->clips = {std::make_shared<engine::AudioClip>(sound)};
    engine::AudioSource& source =
        rig.world.createObject("Speaker").addComponent<engine::AudioSource>();
    rig.controller->audioSource = &source;
    rig.controller->LevelCompletedSound = completed;
    test::RaiseCounter completions(game::GameController::OnLevelCompleted);
    rig.play();
    rig.frames(10);
    // The panel changes only after the run has started, so the player is already moving when it
    // meets the level end under the wrong panel.
    if (!GetParam().gameplayCurrent) {
        PanelManager::ShowPanel<game::StartPanel>(false, true);
    }
    // The obstacle below is the same kind as an ordinary one. Its parent's EndGameManager is what
    // makes the contact a level end instead of a crash with a knockback.
    engine::SceneObject& levelEnd = rig.world.createObject("Level End");
    levelEnd.addComponent<game::EndGameManager>();
    rig.touch("Obstacle", &levelEnd).addComponent<game::ObstacleController>();
    rig.frames(2);

    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 0.0f);
    EXPECT_FALSE(rig.runs());
    EXPECT_FALSE(rig.handAnimator->enabled());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(completions.count, GetParam().completions);
}

// The last argument turns each row's name into the test suffix. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Panels, PlayerLevelEnd,
                         ::testing::Values(EndCase{"GameplayCurrent", true, 1},
                                           EndCase{"StartPanelCurrent", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One row per buff kind. The list holds what the hand's draw-rate event must report, which is
// empty for the kinds that do not concern the hand.
struct GateCase {
    const char* name;
    GateBuffType type;
    std::vector<float> drawRateBuffs;
};

class PlayerGates : public ::testing::TestWithParam<GateCase> {};

// Every kind reaches its taker through OnBuffTaken (the shooter takes power, range
// and fire rate); draw rate also goes to the hand.
TEST_P(PlayerGates, AGateGivesItsBuffOnceAndDeactivates) {
    RunRig rig;
    AmountLog buffs(PlayerController::OnDrawRateGateBuffTaken);
    std::vector<std::pair<GateBuffType, float>> taken;
    // The address of the vector serves as the owner key. The listener has to be removed before the
    // vector goes out of scope, so nothing that can leave the test early, such as an ASSERT, may
    // stand before removeOwner.
    PlayerController::OnBuffTaken.addOwned(
        &taken, [&taken](GateBuffType type, float amount) { taken.emplace_back(type, amount); });
    rig.play();
    engine::SceneObject& o = rig.touch("Gate");
    auto& gate = o.addComponent<game::NormalGateController>();
    gate.currentGateBuffType = GetParam().type;
    gate.BuffAmount = 5.0f;
    rig.frames(2);
    PlayerController::OnBuffTaken.removeOwner(&taken);
    EXPECT_TRUE(gate.IsDeactivated());
    EXPECT_EQ(buffs.amounts, GetParam().drawRateBuffs);
    // Comparing the whole list also catches a second payment, as well as a wrong kind or amount.
    EXPECT_EQ(taken, (std::vector<std::pair<GateBuffType, float>>{{GetParam().type, 5.0f}}));
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 10.0f);
    EXPECT_FALSE(rig.world.log().contains("No buff type found"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerGates,
                         ::testing::Values(GateCase{"DrawRate", GateBuffType::DrawRate, {5.0f}},
                                           GateCase{"Power", GateBuffType::Power, {}},
                                           GateCase{"Range", GateBuffType::Range, {}},
                                           GateCase{"FireRate", GateBuffType::FireRate, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerContacts, ADeactivatedGateAndAnUnknownBuffGiveNothing) {
    RunRig rig;
    AmountLog buffs(PlayerController::OnDrawRateGateBuffTaken);
    rig.play();
    engine::SceneObject& o = rig.touch("Gate");
    o.addComponent<game::NormalGateController>().DeactivateGate(false);
    o.getComponent<engine::BoxCollider>()->setEnabled(true);  // a late touch of the gate
    rig.frames(2);
    // The value is forced into the enum to reach the branch for an unknown kind, which must log
    // and raise no buff.
    rig.player->UpgradePlayer(static_cast<GateBuffType>(7), 5.0f);
    EXPECT_TRUE(buffs.amounts.empty());
    EXPECT_TRUE(
        rig.world.log().contains("Cannot get the gate buffs because it is deactivated before."));
    EXPECT_TRUE(rig.world.log().contains("No buff type found"));
}

// One row of the band test: the speed in the shared asset and the follower's speed expected while
// on the band. The last two rows cover the lower bound: a slow band stops at kMinBandSpeed, yet a
// runner already at 0.5 keeps 0.5 and is not lifted up to it.
struct BandCase {
    const char* name;
    game::SpeedBandType type;
    float shipped;
    float onBand;
};

class PlayerSpeedBands : public ::testing::TestWithParam<BandCase> {};

// The band changes the run's speed only: the shared speed asset the next scene
// starts from stays as shipped, and a slow band never stops the runner.
TEST_P(PlayerSpeedBands, ChangeTheRunsSpeedWhileTouchedAndLeaveTheSharedSpeedAlone) {
    RunRig rig(0, true, speedOf(GetParam().shipped));
    rig.play();
    engine::SceneObject& band = rig.band(GetParam().type);
    rig.frames(2);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, GetParam().onBand);
    EXPECT_FLOAT_EQ(rig.speed->Value, GetParam().shipped);
    // Switching the collider off counts as leaving the band. No frame runs before the next check,
    // so the speed must come back at once.
    band.getComponent<engine::BoxCollider>()->setEnabled(false);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, GetParam().shipped);
    EXPECT_FLOAT_EQ(rig.speed->Value, GetParam().shipped);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayerSpeedBands,
    ::testing::Values(BandCase{"Fast", game::SpeedBandType::fast, 10.0f, 12.0f},
                      BandCase{"Slow", game::SpeedBandType::slow, 10.0f, 9.0f},
                      BandCase{"SlowDownToTheSlowest", game::SpeedBandType::slow, 1.5f,
                               PlayerController::kMinBandSpeed},
                      BandCase{"SlowOnARunnerSlowerStill", game::SpeedBandType::slow, 0.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A run that ends on a slow band (a retry, the level end) hands the next run the
// shipped speed, however often it happens.
TEST(PlayerSpeedBandRuns, RunsEndingOnASlowBandStartTheNextAtTheShippedSpeed) {
    const std::shared_ptr<game::FloatVariable> shared = speedOf(10.0f);
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        // The rig is rebuilt and destroyed on every pass while the speed asset outside the loop
        // lives on. The player is still on the band when its level goes away, so a slowdown
        // written to the asset would show at the start of the second run.
        RunRig rig(0, true, shared);
        rig.play();
        EXPECT_FLOAT_EQ(rig.follower->followSpeed, 10.0f);
        rig.band(game::SpeedBandType::slow);
        rig.frames(2);
        EXPECT_FLOAT_EQ(rig.follower->followSpeed, 9.0f);
    }
    EXPECT_FLOAT_EQ(shared->Value, 10.0f);
}

// A knockback on a band restores the band's speed, as it did when the band wrote
// the shared speed.
TEST(PlayerSpeedBandRuns, AKnockbackOnABandRunsOnAtTheBandsSpeed) {
    RunRig rig;
    rig.play();
    // A band along the whole track, so the push back stays on it.
    rig.band(game::SpeedBandType::fast)
        .getComponent<engine::BoxCollider>()
        ->setSize({10.0f, 10.0f, 300.0f});
    rig.frames(2);
    rig.follower->setPosition(0.5f);
    rig.player->KnockbackPlayer(10.0f, 1.0f, true);
    // 60 frames for the one-second push and one more for the run to go on. Restoring the asset's
    // value would give 10 here instead of the band's 12.
    rig.frames(61);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 12.0f);
}

TEST(PlayerContacts, MoneyAndTheUpgradeZoneExitReachTheirTargets) {
    RunRig rig;
    test::RaiseCounter exits(PlayerController::OnUpgradeZoneExit);
    rig.play();
    // Turned off first, so that finding it enabled at the end proves the upgrade zone exit turned
    // it on.
    rig.handAnimator->setEnabled(false);
    engine::SceneObject& coin = rig.touch("Collectable");
    coin.addComponent<game::MoneyCollectableController>();
    rig.touch("UpgradeZoneExit");
    rig.frames(2);
    EXPECT_FALSE(coin.getComponent<engine::BoxCollider>()->enabled());  // collected
    EXPECT_EQ(exits.count, 1);
    EXPECT_TRUE(rig.handAnimator->enabled());
}

// ==== The hand ====

TEST(PlayerHand, EvolvingTwoLevelsRaisesTenAndShowsOneText) {
    RunRig rig(1);
    AmountLog buffs(PlayerController::OnDrawRateHandBuffTaken);
    EXPECT_TRUE(rig.models[1]->activeSelf());
    // Going from level 1 to level 3 is two levels at 5 each, reported as one amount of 10. The old
    // model must go and only the last one may show; the level between is skipped.
    game::StartPanel::OnHandLevelChanged.raise(3);
    EXPECT_EQ(buffs.amounts, std::vector<float>{10.0f});
    EXPECT_EQ(rig.player->currentHandLevel, 3);
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(rig.models[level]->activeSelf(), level == 3) << "model " << level;
    }
    engine::Transform* shown = rig.playerObject.transform().find("Evolved Text");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->object().getComponent<engine::TextMesh>()->text(), "+1 Draw Rate");
    EXPECT_NE(rig.handObject.transform().find("Evolve Effect"), nullptr);
    // The reference is taken while the text is visible, because after its rise it can no longer be
    // found under the player. The last check accepts both a destroyed text and one hidden on its
    // shelf.
    engine::Ref<engine::SceneObject> textRef(shown->object());
    rig.frames(48);
    // Gone from the hand after its rise: back on its shelf, hidden.
    EXPECT_EQ(rig.playerObject.transform().find("Evolved Text"), nullptr);
    EXPECT_TRUE(!textRef || !textRef->activeInHierarchy());
}

TEST(PlayerHand, EvolutionsTakeTheirCopiesOffShelvesAndTextsGoBackAfterTheirRise) {
    RunRig rig(0);
    const engine::Transform* shelves = nullptr;
    // The shelves stand at the root of the scene under an inactive object, so the copies waiting
    // there are not drawn.
    for (const engine::Transform* root : rig.world.rootTransforms()) {
        if (root->object().name() == "Evolution Copies") {
            shelves = root;
        }
    }
    ASSERT_NE(shelves, nullptr);
    EXPECT_FALSE(shelves->object().activeSelf());
    const engine::Transform& effects = *shelves->find("Evolve Effect");
    const engine::Transform& texts = *shelves->find("Evolved Text");
    EXPECT_EQ(effects.childCount(), 3u);  // one per hand model above the first
    EXPECT_EQ(texts.childCount(), 3u);
    game::StartPanel::OnHandLevelChanged.raise(1);
    EXPECT_EQ(effects.childCount(), 2u);
    EXPECT_EQ(texts.childCount(), 2u);
    rig.frames(48);
    EXPECT_EQ(effects.childCount(), 2u);  // the effect stays with the hand
    EXPECT_EQ(texts.childCount(), 3u);    // the text is back after its rise
    EXPECT_EQ(rig.playerObject.transform().find("Evolved Text"), nullptr);
    // Two effect copies are left for three evolutions, so the third has to make a new one; with
    // the one from level 1 that makes four on the hand. Level 4 has no model of its own but still
    // counts as an evolution.
    for (int level = 2; level <= 4; ++level) {
        game::StartPanel::OnHandLevelChanged.raise(level);
    }
    EXPECT_EQ(effects.childCount(), 0u);
    int shownEffects = 0;  // past the copies kept, a fresh copy
    for (const engine::Transform* child : rig.handObject.transform().children()) {
        shownEffects += child->object().name() == "Evolve Effect" ? 1 : 0;
    }
    EXPECT_EQ(shownEffects, 4);
}

TEST(PlayerHand, TheStartPanelReplayEvolvesQuietly) {
    RunRig rig;
    AmountLog buffs(PlayerController::OnDrawRateHandBuffTaken);
    // The replay pays the same 5 per level, here 2 * 5 = 10, and swaps the model, but it must not
    // put a text on the player.
    game::StartPanel::OnHandLevelChangedInitialize.raise(2);
    EXPECT_EQ(buffs.amounts, std::vector<float>{10.0f});
    EXPECT_TRUE(rig.models[2]->activeSelf());
    EXPECT_FALSE(rig.models[0]->activeSelf());
    EXPECT_EQ(rig.playerObject.transform().find("Evolved Text"), nullptr);
}

// Hand levels the models do not reach show the nearest model; the draw-rate buff
// still counts the levels themselves.
TEST(PlayerHand, LevelsOutsideTheModelsShowTheNearestModel) {
    RunRig rig(7);
    EXPECT_TRUE(rig.models[3]->activeSelf());
    EXPECT_EQ(rig.player->currentHandLevel, 7);
    EXPECT_TRUE(rig.world.log().contains(
        "PlayerController.InitializePlayer: hand level 7 has no hand model (0..3); showing "
        "model 3"));
    // Started after the rig, so the initial level is not logged. The amounts use the levels as
    // given: from 7 to -2 is -9 * 5 = -45, then from -2 to 12 is 14 * 5 = 70. Limiting the stored
    // level to 0..3 would change both.
    AmountLog buffs(PlayerController::OnDrawRateHandBuffTaken);
    rig.player->EvolveHand(-2);
    EXPECT_TRUE(rig.models[0]->activeSelf());
    EXPECT_FALSE(rig.models[3]->activeSelf());
    rig.player->EvolveHandInStartPanelInitialize(12);
    EXPECT_TRUE(rig.models[3]->activeSelf());
    EXPECT_EQ(buffs.amounts, (std::vector<float>{-45.0f, 70.0f}));
    EXPECT_TRUE(rig.world.log().contains("PlayerController.EvolveHandInStartPanelInitialize"));
}
