// The shipped runner levels, "Level 1" to "Level 10": each loads its own layout, the
// player rig is wired the way the run needs it, every kind of buff-gate track
// object stands on each of the first three levels, the gun-hand objects on the
// next three, the covers, glass, coin stubs and stickmen on the last four, the level
// ends are the generator's rows as it makes them now, and each level plays to its
// end in 30 to 60 seconds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "game/core/Data.h"
#include "game/gameplay/BeltController.h"
#include "game/gameplay/GunGateController.h"
#include "game/gameplay/HandGunActivater.h"
#include "game/gameplay/HoldSterController.h"
#include "game/gameplay/UpgradeZoneController.h"
#include "game/gameplay/XpMachineManager.h"
#include "game/gameplay/StickmanManager.h"
#include "game/gameplay/StubManager.h"
#include "game/gameplay/gates/GlassGateController.h"
#include "game/gameplay/gates/PlasticGateController.h"
#include "game/gameplay/gates/TargetGateController.h"
#include "game/gameplay/gates/WoodGateController.h"
#include "game/runner/EndGameManager.h"
#include "game/runner/MoneyCollectableController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/Shooter.h"
#include "game/runner/SpeedBands.h"
#include "game/runner/StackableController.h"
#include "game/runner/Throwable.h"
#include "game/runner/ThrowablePoolManager.h"
#include "game/runner/gate/DoubleGateManager.h"
#include "game/runner/gate/GateController.h"
#include "game/runner/gate/LayerGateController2.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/PanelManager.h"
#include "tests/game/ui/ShippedGame.h"
#include "tools/LevelEndGenerator.h"

namespace {

using game::GateBuffType;

// The order counts: the tests derive the layout's name and its file number from the position in
// this list plus one.
const std::vector<std::string> kLevels = {"Level 1", "Level 2", "Level 3", "Level 4",
                                          "Level 5", "Level 6", "Level 7", "Level 8",
                                          "Level 9", "Level 10"};
// The levels of the buff gates, before the gun gates and the machine arrive.
const std::vector<std::string> kFirstLevels = {"Level 1", "Level 2", "Level 3"};

// The layout the level manager placed: "Level/Level Manager/<its only child>".
engine::SceneObject* layoutOf(test::ShippedGame& g) {
    // Anything but exactly one child gives null, so a layout that failed to load and a second one
    // left beside it both show up as an error.
    engine::SceneObject* manager = g.at("Level/Level Manager");
    return manager != nullptr && manager->transform().childCount() == 1
               ? &manager->transform().child(0).object()
               : nullptr;
}

// Reads the shared material's colour. An object without a renderer or material gives a default
// colour instead of dereferencing null.
engine::Color colorOf(const engine::SceneObject& o) {
    auto* renderer = o.getComponent<engine::MeshRenderer>();
    return renderer != nullptr && renderer->sharedMaterial() ? renderer->sharedMaterial()->color
                                                             : engine::Color{};
}

}  // namespace

TEST(ShippedLevels, EachLevelSceneLoadsItsOwnLayoutOnAFreshStore) {
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        SCOPED_TRACE(kLevels[i]);
        // A new game for each level keeps progress stored by one level from affecting the next.
        test::ShippedGame g;
        ASSERT_TRUE(g.start(kLevels[i]));
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(g.errors().empty()) << g.errors().front();
        engine::SceneObject* layout = layoutOf(g);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->name(), "Level " + std::to_string(i + 1) + " Track");
    }
}

TEST(ShippedLevels, ThePlayerRigIsWiredForTheRun) {
    for (const std::string& level : kLevels) {
        SCOPED_TRACE(level);
        test::ShippedGame g;
        ASSERT_TRUE(g.start(level));
        // Looked up by tag, and exactly one must exist; a second tagged object would make it
        // unclear which player the rest of the test describes.
        std::vector<engine::SceneObject*> players = g.world.findWithTag("Player");
        ASSERT_EQ(players.size(), 1u);
        engine::SceneObject& player = *players.front();
        auto* controller = player.getComponent<game::PlayerController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->canSwipe);
        EXPECT_GE(controller->handMeshes.size(), 5u);
        auto* collider = player.getComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        // A trigger on a kinematic body: the run reports contacts while the follower moves the
        // player, with no push from the physics.
        EXPECT_TRUE(collider->isTrigger());
        ASSERT_NE(player.getComponent<engine::PhysicsBody>(), nullptr);
        EXPECT_TRUE(player.getComponent<engine::PhysicsBody>()->isKinematic());

        // The road: a straight path along +z at x = 0, 150 to 300 long, no wider than
        // the steering range allows.
        auto* follower =
            player.transform().parent()->object().getComponent<engine::SplineFollower>();
        // The follower sits on the player's parent. It moves the parent along the path, which
        // leaves the player's own local x free for steering.
        ASSERT_NE(follower, nullptr);
        ASSERT_TRUE(follower->path);
        EXPECT_GE(follower->path->length(), 150.0f);
        EXPECT_LE(follower->path->length(), 300.0f);
        // Compared exactly, because the steering limits are offsets from the path. A path off
        // centre would shift them against the road's edges.
        for (const engine::Vec3& p : follower->path->points()) {
            EXPECT_EQ(p.x, 0.0f);
        }
        EXPECT_EQ(follower->followSpeed, 0.0f);  // waits at the start until the run
        const float halfRoad = layoutOf(g)->transform().find("Road")->localScale().x / 2.0f;
        // The limits apply to the player's centre, so half of its collider is added. With a limit
        // of 3 and a collider 1 wide, for example, half the road must be more than 3.5.
        EXPECT_LT(controller->platformLimits->MaxValue + collider->size().x / 2.0f, halfRoad);
        EXPECT_GT(controller->platformLimits->MinValue - collider->size().x / 2.0f, -halfRoad);

        // The camera rides with the follower, behind and above the hand, looking down.
        engine::Camera* camera = engine::Camera::main(g.world);
        ASSERT_NE(camera, nullptr);
        // Sharing the player's parent rather than being its child means the camera follows the
        // track but does not swing sideways with the steering.
        EXPECT_EQ(camera->object().transform().parent(), player.transform().parent());
        const engine::Vec3 eye = camera->object().transform().localPosition();
        EXPECT_LT(eye.z, 0.0f);
        EXPECT_GT(eye.y, 2.0f);
        // The y part of the forward direction is the sine of the pitch, so the camera looks down
        // by less than about 44 degrees.
        EXPECT_GT(camera->object().transform().forward().y, -0.7f);
        EXPECT_LT(camera->object().transform().forward().y, 0.0f);

        // The hand: its animator's draw-and-throw cycle calls the three operations
        // at grab, throw and release, in that order.
        engine::SceneObject& hand = player.transform().child(0).object();
        auto* activater = hand.getComponent<game::HandGunActivater>();
        ASSERT_NE(activater, nullptr);
        ASSERT_TRUE(activater->gunsParent);
        EXPECT_GE(activater->gunsParent->transform().childCount(), 6u);
        auto* animator = hand.getComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const engine::StateMachine& machine = animator->controller()->machine;
        // findState gives an index, and a negative one would make the lookups below read outside
        // the list, so the test stops here if the state is absent.
        const int draw = machine.findState("DrawThrow");
        ASSERT_GE(draw, 0);
        EXPECT_GE(machine.states[static_cast<std::size_t>(draw)].speedParameter,
                  machine.findParameter("Speed"));
        // The state does not hold its clip but an index into the machine's clips.
        const engine::AnimationClip& clip = machine.clips[static_cast<std::size_t>(
            machine.states[static_cast<std::size_t>(draw)].clip)];
        // Without looping the hand would draw and throw once and then stop.
        EXPECT_TRUE(clip.loop);
        std::vector<std::string> events;
        for (const auto& e : clip.events) {
            events.push_back(e.name);
        }
        EXPECT_EQ(events, (std::vector<std::string>{"GunActivater", "ThrowShootEvent",
                                                    "ThrowGunDeactivateEvent"}));
        EXPECT_NE(machine.defaultState, draw);  // idle until "Start"

        // The belt: four holsters 1.5 apart on its local x, the front one at the
        // largest x, the back one at 0.7, each holding the six guns first.
        auto* belt = hand.getComponentInChildren<game::BeltController>();
        ASSERT_NE(belt, nullptr);
        ASSERT_EQ(belt->holSters.size(), 4u);
        // The holsters' order in the list must match their order among the belt's children, and x
        // falls by 1.5 from each to the next, so the last sits 4.5 behind the first.
        for (std::size_t k = 0; k < 4; ++k) {
            engine::Transform& holster = belt->holSters[k]->transform();
            EXPECT_EQ(&holster, &belt->transform().child(k));
            if (k > 0) {
                EXPECT_FLOAT_EQ(belt->holSters[k - 1]->transform().localPosition().x -
                                    holster.localPosition().x,
                                1.5f);
            }
            EXPECT_GE(holster.childCount(), 6u);
            EXPECT_NE(holster.object().getComponent<game::HoldSterController>(), nullptr);
        }
        EXPECT_FLOAT_EQ(belt->holSters[3]->transform().localScale().x, 0.7f);

        // The shooter throws from the pool of thrown guns.
        auto* shooter = hand.getComponentInChildren<game::Shooter>();
        ASSERT_NE(shooter, nullptr);
        // The shooter refers to an object, and the pool is a component on it; both links and the
        // template must be present before a gun can be thrown.
        ASSERT_TRUE(shooter->throwablePoolObj);
        auto* pool = shooter->throwablePoolObj->getComponent<game::ThrowablePoolManager>();
        ASSERT_NE(pool, nullptr);
        ASSERT_TRUE(pool->ThrowableTemplate);
        auto* projectile = pool->ThrowableTemplate->object().getComponent<engine::BoxCollider>();
        ASSERT_NE(projectile, nullptr);
        EXPECT_TRUE(projectile->isTrigger());
    }
}

TEST(ShippedLevels, EveryLevelHasEveryKindOfTrackObject) {
    // Equal lists collapse into one entry, so at the end the set is as large as the number of
    // levels only if no two of them place their obstacles alike.
    std::set<std::vector<float>> layouts;  // the obstacles' places, to tell the levels apart
    for (const std::string& level : kFirstLevels) {
        SCOPED_TRACE(level);
        test::ShippedGame g;
        ASSERT_TRUE(g.start(level));
        engine::SceneObject& track = *layoutOf(g);

        std::set<GateBuffType> kinds;
        int negative = 0, scaled = 0, doubles = 0, layered = 0;
        // The search also returns derived gates, which is why the layered ones can be counted with
        // a cast inside the same loop.
        for (auto* gate : track.getComponentsInChildren<game::GateController>()) {
            EXPECT_EQ(gate->object().tag(), "Gate");
            kinds.insert(gate->currentGateBuffType);
            negative += gate->BuffAmount < 0.0f ? 1 : 0;
            scaled += gate->shouldIncreaseAmountPerLevel ? 1 : 0;
            layered += dynamic_cast<game::LayerGateController2*>(gate) != nullptr ? 1 : 0;
            // Readable faces: the positive one green, the negative one red.
            const engine::Color up = colorOf(*gate->PositiveModel);
            const engine::Color down = colorOf(*gate->NegativeModel);
            EXPECT_TRUE(up.g > up.r && up.g > up.b);
            EXPECT_TRUE(down.r > down.g && down.r > down.b);
        }
        for (auto* group : track.getComponentsInChildren<game::DoubleGateManager>()) {
            // Only groups of exactly two gates count as a double gate.
            doubles += group->Gates.size() == 2 ? 1 : 0;
        }
        // A set, so repeated gates of one kind do not help: four different kinds must stand on the
        // level.
        EXPECT_EQ(kinds.size(), 4u);
        EXPECT_GT(negative, 0);
        EXPECT_GT(scaled, 0);
        EXPECT_GT(doubles, 0);
        EXPECT_EQ(layered, 1);

        int obstacles = 0, ends = 0;
        std::vector<float> places;
        for (auto* o : track.getComponentsInChildren<game::ObstacleController>()) {
            EXPECT_EQ(o->object().tag(), "Obstacle");
            // The rows at the level end are obstacles as well. They are counted apart, and their
            // positions stay out of the list, so levels must differ in the track itself and not
            // merely in where they end.
            if (o->IsEndGameObstacle()) {
                ++ends;
            } else {
                ++obstacles;
                EXPECT_GT(o->MaxHealth(), 0.0f);
                places.push_back(o->transform().position().z);
            }
        }
        EXPECT_GE(obstacles, 3);
        EXPECT_GT(ends, 20);
        layouts.insert(places);

        int money = 0;
        for (auto* m : track.getComponentsInChildren<game::MoneyCollectableController>()) {
            EXPECT_EQ(m->object().tag(), "Collectable");
            // The colour is read from the first child, which carries the visible model; the object
            // itself holds the collectable.
            const engine::Color gold = colorOf(m->transform().child(0).object());
            EXPECT_TRUE(gold.r > 0.9f && gold.g > 0.7f && gold.b < 0.3f);
            ++money;
        }
        EXPECT_GE(money, 10);
        auto stackables = track.getComponentsInChildren<game::StackableController>();
        ASSERT_FALSE(stackables.empty());
        EXPECT_EQ(stackables.front()->object().tag(), "Stackable");
        std::set<game::SpeedBandType> bands;
        for (auto* b : track.getComponentsInChildren<game::SpeedBands>()) {
            EXPECT_EQ(b->object().tag(), "SpeedBand");
            bands.insert(b->speedBandType);
        }
        EXPECT_EQ(bands.size(), 2u);

        auto levelEnds = track.getComponentsInChildren<game::EndGameManager>();
        // Exactly one, since the sign checked below must hang under it.
        ASSERT_EQ(levelEnds.size(), 1u);
        std::vector<engine::SceneObject*> signs = g.world.findWithTag("Highscore");
        ASSERT_EQ(signs.size(), 1u);
        EXPECT_EQ(signs.front()->transform().parent(), &levelEnds.front()->transform());
        engine::Transform* distance = signs.front()->transform().find("Board/Text");
        ASSERT_NE(distance, nullptr);
        // The game starts on a fresh store with no distance reached yet, so the sign has to read
        // zero.
        EXPECT_EQ(distance->object().getComponent<engine::TextMesh>()->text(), "0m");
    }
    EXPECT_EQ(layouts.size(), kFirstLevels.size());
}

// Level 4 brings gun gates and the upgrade zone, level 5 the experience machine,
// level 6 both; the zone has a slot for every gun gate of its level.
TEST(ShippedLevels, TheGunHandLevelsIntroduceGunGatesTheZoneAndTheMachine) {
    // What one level must contain. False means the objects must be absent, not just that they are
    // optional, so level 4 fails if a machine appears in it.
    struct Case {
        const char* level;
        bool gunGates;
        bool machines;
    };
    for (const Case& c : {Case{"Level 4", true, false}, Case{"Level 5", false, true},
                          Case{"Level 6", true, true}}) {
        SCOPED_TRACE(c.level);
        test::ShippedGame g;
        ASSERT_TRUE(g.start(c.level));
        engine::SceneObject& track = *layoutOf(g);
        auto gates = track.getComponentsInChildren<game::GunGateController>();
        auto zones = track.getComponentsInChildren<game::UpgradeZoneController>();
        auto machines = track.getComponentsInChildren<game::XpMachineManager>();
        EXPECT_EQ(!gates.empty(), c.gunGates);
        // The zone goes with the gun gates: exactly one where there are gates, none where there
        // are not.
        EXPECT_EQ(zones.size(), c.gunGates ? 1u : 0u);
        EXPECT_EQ(!machines.empty(), c.machines);
        for (auto* gate : gates) {
            EXPECT_EQ(gate->object().tag(), "GunGate");
            ASSERT_TRUE(gate->guns);
            // Six children, the same number of guns the hand and each holster must at least hold.
            EXPECT_EQ(gate->guns->transform().childCount(), 6u);
        }
        if (!zones.empty()) {
            EXPECT_GE(zones.front()->Areas.size(), gates.size());
        }
        for (auto* machine : machines) {
            EXPECT_EQ(machine->object().tag(), "XpMachine");
        }
        EXPECT_TRUE(g.errors().empty()) << g.errors().front();
    }
}

// Levels 7 to 10 bring the covered gates, glass gates, coin stubs and stickmen; a
// covered gate keeps its buff gate hidden and is not tagged "Gate" until it opens,
// and the road stops what falls: coin bowls break on it.
TEST(ShippedLevels, TheLaterLevelsIntroduceCoversGlassStubsAndStickmen) {
    // Exact numbers for one level, in the order the loop below lists them. Adding or removing such
    // an object in a layout means changing its row here; level 8, for example, has 1 wood cover, 3
    // targets, 1 stub, 3 standing and 2 running stickmen.
    struct Case {
        const char* level;
        int plastic, wood, target, glass, stubs, standing, runners;
    };
    for (const Case& c : {Case{"Level 7", 2, 1, 0, 0, 3, 0, 0}, Case{"Level 8", 0, 1, 3, 0, 1, 3, 2},
                          Case{"Level 9", 1, 0, 0, 4, 1, 1, 2},
                          Case{"Level 10", 1, 1, 1, 2, 2, 2, 2}}) {
        SCOPED_TRACE(c.level);
        test::ShippedGame g;
        ASSERT_TRUE(g.start(c.level));
        engine::SceneObject& track = *layoutOf(g);
        // A lambda's template argument cannot be written in an ordinary call, so the null pointer
        // passed in serves only to tell the type. It has no name and is never read.
        auto count = [&track]<class T>(T*) {
            return static_cast<int>(track.getComponentsInChildren<T>().size());
        };
        EXPECT_EQ(count(static_cast<game::PlasticGateController*>(nullptr)), c.plastic);
        EXPECT_EQ(count(static_cast<game::WoodGateController*>(nullptr)), c.wood);
        EXPECT_EQ(count(static_cast<game::TargetGateController*>(nullptr)), c.target);
        EXPECT_EQ(count(static_cast<game::GlassGateController*>(nullptr)), c.glass);
        EXPECT_EQ(count(static_cast<game::StubManager*>(nullptr)), c.stubs);
        int standing = 0, runners = 0;
        // Standing and running stickmen are the same component, told apart by a flag, so a count
        // by type alone would mix them.
        for (auto* s : track.getComponentsInChildren<game::StickmanManager>()) {
            (s->runningStickman ? runners : standing) += 1;
        }
        EXPECT_EQ(standing, c.standing);
        EXPECT_EQ(runners, c.runners);
        // The covers share a base class, so one loop checks them all. The gate beneath must exist,
        // start inactive and hold the same amount as its cover, so that opening the cover does not
        // change the buff.
        for (auto* cover : track.getComponentsInChildren<game::LayerGateController>()) {
            EXPECT_NE(cover->object().tag(), "Gate");
            ASSERT_TRUE(cover->normalModel);
            EXPECT_FALSE(cover->normalModel->activeSelf());
            EXPECT_EQ(cover->normalModel->getComponent<game::GateController>()->BuffAmount,
                      cover->BuffAmount);
        }
        engine::Transform* road = track.transform().find("Road");
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->object().tag(), "Road");
        ASSERT_NE(road->object().getComponent<engine::BoxCollider>(), nullptr);
        // Solid, so loose targets, shards and coins land on it.
        EXPECT_FALSE(road->object().getComponent<engine::BoxCollider>()->isTrigger());
        EXPECT_TRUE(g.errors().empty()) << g.errors().front();
    }
}

TEST(ShippedLevels, TheLevelEndsAreTheGeneratorsOwnRows) {
    // The directory macro has to be a string literal, because it is joined to the path when the
    // test is compiled.
    const tools::LevelEndGenerator generator(HOLSTER_SOURCE_DIR "/assets");
    for (int n = 1; n <= static_cast<int>(kLevels.size()); ++n) {
        const std::string file = "templates/level/layouts/Level" + std::to_string(n) + ".json";
        SCOPED_TRACE(file);
        std::ifstream in(HOLSTER_SOURCE_DIR "/assets/" + file);
        // These iterators do not skip white space, so the comparison below also fails on a changed
        // indent or line break. A file that cannot be opened reads as an empty string.
        const std::string shipped{std::istreambuf_iterator<char>(in), {}};
        const tools::LevelEndResult result = generator.regenerate(file, "");
        EXPECT_EQ(result.text, shipped) << "run holster_levelend " << file;
        // Matching text alone would not show that any rows were made, so the number placed is
        // checked as well.
        EXPECT_GT(result.placed, 20);
    }
}

TEST(ShippedLevels, EachLevelPlaysToItsEndInThirtyToSixtySeconds) {
    for (const std::string& level : kLevels) {
        SCOPED_TRACE(level);
        test::ShippedGame g;
        ASSERT_TRUE(g.start(level));
        g.tap("Canvas/Start Panel/Start Area");
        // No steering: the hand keeps the middle lane and throws all the way.
        int frames = 0;
        // The limit of 5400 frames is 90 seconds, well above the 60 allowed. A level that never
        // completes therefore leaves the loop and fails the time check instead of running forever.
        while (!game::PanelManager::IsPanelActive<game::LevelCompletedPanel>() &&
               frames < 90 * 60) {
            g.frames(1);
            ++frames;
        }
        // Frames of 1/60 s are counted, not real time, so the result does not depend on the speed
        // of the machine; the allowed range is 1800 to 3600 frames.
        const float seconds = static_cast<float>(frames) / 60.0f;
        EXPECT_GE(seconds, 30.0f);
        EXPECT_LE(seconds, 60.0f);
        g.seconds(2.0f);  // the last money lands and the marker settles
        // Both values start out unset in a new store, so anything above zero was earned in this
        // run: money for what was hit or collected, and a distance for the marker.
        EXPECT_GT(g.world.store().getFloat(game::Data::TotalCurrency), 0.0f);
        EXPECT_GT(g.world.store().getFloat(game::Data::HighscoreZPos), 0.0f);
        EXPECT_TRUE(g.errors().empty()) << g.errors().front();
    }
}
