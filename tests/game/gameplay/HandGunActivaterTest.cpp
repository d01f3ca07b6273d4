#include "game/gameplay/HandGunActivater.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "game/core/SimpleAudioEvent.h"
#include "game/gameplay/BeltController.h"
#include "game/runner/PlayerController.h"
#include "tests/game/ui/LevelRig.h"

using game::HandGunActivater;
using game::PlayerController;

namespace {

// The hand's controller in miniature: idle until "Start", then a looping draw
// whose grab, throw and release moments call the hand.
constexpr const char* kHand = R"json({
  "parameters": [
    {"name": "Speed", "type": "float", "default": 1},
    {"name": "Start", "type": "bool"}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Draw", "length": 1, "loop": true,
     "events": [{"time": 0.2, "name": "GunActivater"}, {"time": 0.5, "name": "ThrowShootEvent"},
                {"time": 0.8, "name": "ThrowGunDeactivateEvent"}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Draw", "clip": "Draw", "speedParameter": "Speed"}
  ],
  "transitions": [{"from": "Idle", "to": "Draw", "conditions": [{"parameter": "Start", "is": true}]}]
})json";

// Writes the names of the hand's four events, in the order raised, while it lives.
struct HandEvents {
    HandEvents() {
        watch(HandGunActivater::OnNextGun, "NextGun");
        watch(HandGunActivater::OnGunActivated, "GunActivated");
        watch(HandGunActivater::OnShooted, "Shooted");
        watch(HandGunActivater::OnHandAnimationPlay, "HandAnimationPlay");
    }
    ~HandEvents() {
        for (engine::Event<>* e : events) {
            e->removeOwner(this);
        }
    }
    HandEvents(const HandEvents&) = delete;
    void watch(engine::Event<>& e, std::string name) {
        events.push_back(&e);
        e.addOwned(this, [this, name] { names.push_back(name); });
    }
    std::vector<engine::Event<>*> events;
    std::vector<std::string> names;
};

// A level with a hand holding three gun models (each with a first child), the
// store values read at wake, and the run's clip events.
struct HandRig : test::LevelRig {
    engine::AnimationEvents events;
    engine::SceneObject& guns = world.createObject("Guns");
    HandGunActivater* hand = nullptr;
    engine::Animator* animator = nullptr;

    HandRig() : test::LevelRig(test::Starting::None) {
        events.addType<HandGunActivater>();
        world.addSystem<engine::AnimationSystem>(&events);
        for (int damage = 1; damage <= 3; ++damage) {
            engine::SceneObject& gun =
                world.createObject("Gun " + std::to_string(damage), &guns.transform());
            world.createObject("Holster Glow", &gun.transform());
            gun.transform().setLocalPosition({0.0f, static_cast<float>(damage), 0.0f});
            gun.setActive(false);
        }
        guns.transform().setPosition({1.0f, 2.0f, 3.0f});
    }
    // Wakes the hand with the store as it is now.
    void wake() {
        engine::SceneObject& o = world.createObject("Hand");
        o.setActive(false);
        animator = &o.addComponent<engine::Animator>(engine::AnimatorController::fromJson(
            nlohmann::json::parse(kHand), "hand.json", world.log()));
        hand = &o.addComponent<HandGunActivater>();
        hand->gunsParent = &guns;
        o.setActive(true);
    }
    float speed() const { return animator->getFloat("Speed"); }
    engine::SceneObject& gun(int index) { return guns.transform().child(index).object(); }
};

}  // namespace

// ==== Draw rate ====

struct DrawRateCase {
    const char* name;
    std::optional<int> drawRateLevel;  // stored "DrawRateLevel", none when missing
    int handStartLevel;
    float gateAmount;  // a gate passed after wake (0: none)
    float handAmount;  // a hand evolution after wake (0: none)
    float atWake;
    float afterChanges;
};

class HandDrawRate : public ::testing::TestWithParam<DrawRateCase> {};

TEST_P(HandDrawRate, SpeedIsOnePlusTheParts) {
    const DrawRateCase& c = GetParam();
    HandRig rig;
    if (c.drawRateLevel) {
        rig.store().setInt("DrawRateLevel", *c.drawRateLevel);
    }
    rig.store().setInt("HandStartLevel", c.handStartLevel);
    rig.wake();
    EXPECT_NEAR(rig.speed(), c.atWake, 1e-5f);
    if (c.gateAmount != 0.0f) {
        PlayerController::OnDrawRateGateBuffTaken.raise(c.gateAmount);
    }
    if (c.handAmount != 0.0f) {
        PlayerController::OnDrawRateHandBuffTaken.raise(c.handAmount);
    }
    EXPECT_NEAR(rig.speed(), c.afterChanges, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandDrawRate,
    ::testing::Values(DrawRateCase{"OneUpgradeLevel", 1, 0, 0.0f, 0.0f, 1.04f, 1.04f},
                      DrawRateCase{"NothingStored", std::nullopt, 0, 0.0f, 0.0f, 1.0f, 1.0f},
                      DrawRateCase{"GatePlusFive", std::nullopt, 0, 5.0f, 0.0f, 1.0f, 1.1f},
                      DrawRateCase{"GateMinusFive", std::nullopt, 0, -5.0f, 0.0f, 1.0f, 0.9f},
                      // The stored hand level joins "Speed" at the first change, not at wake.
                      DrawRateCase{"HandLevelTwoJoinsAtFirstGate", 1, 2, 5.0f, 0.0f, 1.04f, 1.34f},
                      DrawRateCase{"HandLevelTwoJoinsAtFirstEvolve", std::nullopt, 2, 0.0f, 5.0f,
                                   1.0f, 1.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// ==== The draw cycle ====

TEST(HandGunActivater, TheRunStartsACycleThatRaisesTheEventsInOrder) {
    HandRig rig;
    rig.wake();
    HandEvents seen;
    rig.frames(30);
    EXPECT_TRUE(seen.names.empty());  // idle until the run starts
    PlayerController::OnGameStarted.raise();
    EXPECT_TRUE(rig.animator->getBool("Start"));
    rig.frames(60);
    const std::vector<std::string> cycle{"NextGun", "GunActivated", "Shooted", "HandAnimationPlay"};
    EXPECT_EQ(seen.names, cycle);
}

TEST(HandGunActivater, BeltDamageChoosesTheNextGunAndTheDrawnGunIsKept) {
    HandRig rig;
    rig.wake();
    engine::AudioSource* source =
        &rig.world.createObject("Speaker").addComponent<engine::AudioSource>();
    auto pull = std::make_shared<game::SimpleAudioEvent>();
    engine::SynthDescription sound;
    sound.duration = 0.5f;
    pull->clips = {std::make_shared<engine::AudioClip>(sound)};
    rig.controller->audioSource = source;
    rig.controller->PullingTheGunSound = pull;
    // The belt advances on OnNextGun and reports the next gun's damage at once.
    HandGunActivater::OnNextGun.addOwned(&rig, [] { game::BeltController::OnCurrentGunDamage(1); });

    game::BeltController::OnCurrentGunDamage.raise(3);
    rig.hand->GunActivater();
    HandGunActivater::OnNextGun.removeOwner(&rig);

    EXPECT_TRUE(rig.gun(2).activeSelf());
    EXPECT_FALSE(rig.gun(0).activeSelf());
    EXPECT_EQ(rig.hand->gunIndexBefore, 2);  // taken before the belt moved on
    EXPECT_EQ(rig.hand->drawnGunDamage, 3);
    EXPECT_EQ(rig.hand->gunIndex, 0);
    EXPECT_TRUE(source->isPlaying());
}

TEST(HandGunActivater, TheDroppedCopyFliesOffAndIsGoneAfterThreeSeconds) {
    HandRig rig;
    rig.wake();
    game::BeltController::OnCurrentGunDamage.raise(2);
    rig.hand->GunActivater();
    const engine::Vec3 held = rig.gun(1).transform().position();
    const std::size_t roots = rig.world.rootTransforms().size();

    PlayerController::OnMoveFinish.raise();

    ASSERT_EQ(rig.world.rootTransforms().size(), roots + 1);
    engine::SceneObject& copy = rig.world.rootTransforms().back()->object();
    EXPECT_EQ(copy.transform().position(), held);
    EXPECT_FALSE(copy.transform().child(0).object().activeSelf());
    EXPECT_FALSE(rig.gun(1).activeSelf());
    ASSERT_NE(copy.getComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(copy.getComponent<engine::PhysicsBody>(), nullptr);
    const engine::Vec3 v = copy.getComponent<engine::PhysicsBody>()->velocity();
    EXPECT_NEAR(v.x, 8.0f, 1e-4f);
    EXPECT_NEAR(v.y, 3.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);

    engine::Ref<engine::SceneObject> dropped(copy);
    rig.frames(170);
    ASSERT_TRUE(dropped);
    EXPECT_GT(dropped->transform().position().x, held.x);  // it left to the side
    rig.frames(15);
    EXPECT_FALSE(dropped);
}

// From the first frame on, a dropped gun is a kept copy of its model, set as a
// fresh copy of the held gun would be, and it goes back to the hand's shelf when
// its time is up; the next drop of that model takes it again, glint put out anew.
TEST(HandGunActivater, ADroppedGunIsAKeptCopyThatLooksFreshAndComesBack) {
    HandRig rig;
    rig.wake();
    rig.frames(1);
    game::DebrisPool& pool = rig.hand->droppedGuns.at(1);
    const int idle = pool.IdleCount();
    ASSERT_GT(idle, 0);
    engine::Ref<engine::SceneObject> first;
    for (int drop = 0; drop < 2; ++drop) {
        SCOPED_TRACE(drop);
        game::BeltController::OnCurrentGunDamage.raise(2);
        rig.hand->GunActivater();
        rig.gun(1).transform().setLocalScale({1.5f, 1.5f, 1.5f});
        const engine::Transform& held = rig.gun(1).transform();
        engine::SceneObject& fresh = rig.world.instantiate(rig.gun(1), held.position(),
                                                           held.rotation(), &rig.guns.transform());
        fresh.transform().setParent(nullptr, true);

        PlayerController::OnMoveFinish.raise();

        engine::SceneObject& copy = rig.world.rootTransforms().back()->object();
        EXPECT_EQ(pool.IdleCount(), idle - 1);
        EXPECT_EQ(copy.transform().position(), fresh.transform().position());
        EXPECT_EQ(copy.transform().rotation(), fresh.transform().rotation());
        EXPECT_EQ(copy.transform().lossyScale(), fresh.transform().lossyScale());
        EXPECT_TRUE(copy.activeSelf());
        EXPECT_FALSE(copy.transform().child(0).object().activeSelf());
        EXPECT_EQ(copy.getComponent<engine::PhysicsBody>()->velocity(), (engine::Vec3{8, 3, 0}));
        if (drop == 0) {
            first = copy;
        } else {
            EXPECT_EQ(&copy, first.get());
        }
        rig.world.destroy(fresh);
        rig.frames(185);
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->activeSelf());
        EXPECT_EQ(pool.IdleCount(), idle);
    }
}

// A belt holding a stronger gun than the hand has models for, or a damage below 1,
// draws and drops the nearest model instead of reading past the models.
TEST(HandGunActivater, GunIndicesOutsideTheModelsUseTheNearestModel) {
    HandRig rig;
    rig.wake();
    game::BeltController::OnCurrentGunDamage.raise(9);
    rig.hand->GunActivater();
    EXPECT_TRUE(rig.gun(2).activeSelf());
    EXPECT_TRUE(rig.world.log().contains(
        "HandGunActivater.GunActivater: gun index 8 has no gun model (0..2); using model 2"));
    rig.hand->GunDeactivate();
    EXPECT_FALSE(rig.gun(2).activeSelf());

    game::BeltController::OnCurrentGunDamage.raise(0);
    rig.hand->GunActivater();
    EXPECT_TRUE(rig.gun(0).activeSelf());
    rig.hand->GunDeactivate();
    EXPECT_TRUE(rig.world.log().contains("HandGunActivater.GunDeactivate: gun index -1"));
}
