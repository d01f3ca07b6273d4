/*
 * Drives a gun gate through start-up, hits and collection, stepping the world by frames and
 * reading back which gun is active, the level reached and where a collected gun goes. Level-ups
 * are spread over later frames and not finished inside FillBar, so a test has to step before it
 * reads their outcome. CollectGun frees the shown gun, starts the gate's folding and ends its
 * response to hits. The set-ups with too few guns, no guns or no bar must give a log line and
 * still let the gate be collected.
 */
#include "game/gameplay/GunGateController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "tests/game/gameplay/UpgradeZoneRig.h"

using game::GunGateController;

namespace {

// The names of the gate's active guns, in child order.
std::vector<std::string> ShownGuns(const GunGateController& gate) {
    std::vector<std::string> shown;
    // A collected gun is no longer a child of guns, so it drops out of the list. Returning all
    // active names lets a test catch two guns shown at once as well as none.
    for (const engine::Transform* gun : gate.guns->transform().children()) {
        if (gun->object().activeSelf()) {
            shown.push_back(gun->object().name());
        }
    }
    return shown;
}

}  // namespace

// ==== Start-up ====

TEST(GunGateController, StartUpShowsTheStartLevelsGunAndCollectingHandsOutThatGun) {
    struct Case {
        int startLevel;
        const char* shown;
        int currentLevel;  // what currentLevel reads after start-up
    };
    // In these rows the gun has the start level's number and currentLevel is one less, but not
    // below 1. Start levels 1 and 2 therefore both read 1, and only the gun tells them apart.
    const Case cases[] = {
        {1, "Gun 1", 1},  // no level completed: the first gun, not the second
        {2, "Gun 2", 1},
        {3, "Gun 3", 2},
        {5, "Gun 5", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startLevel);
        test::UpgradeZoneRig rig;
        GunGateController& gate = rig.gunGate(c.startLevel);
        // One start-up level-up a frame; the shown gun never steps back on the way.
        for (int i = 0; i < c.startLevel + 1; ++i) {
            rig.step(1);
            // Checked inside the loop, so that a wrong gun shown for a single frame fails too;
            // start level 5 is watched for six frames.
            EXPECT_EQ(ShownGuns(gate), std::vector<std::string>{c.shown});
        }
        EXPECT_EQ(gate.currentLevel, c.currentLevel);

        gate.CollectGun();
        EXPECT_NE(rig.rootNamed(c.shown), nullptr);
        EXPECT_EQ(test::UpgradeZoneRig::childNamed(gate.guns->transform(), c.shown), nullptr);
    }
}

// ==== Hits ====

TEST(GunGateController, OneHeavyHitCompletingTwoLevelsSwapsTheGunTwice) {
    test::UpgradeZoneRig rig;
    GunGateController& gate = rig.gunGate(1);
    rig.step(1);
    gate.FillBar(35.0f);  // 10 + 20 complete levels 0 and 1, 5 of 30 into level 2
    // ShownGun counts from 0, so index 2 is the object named Gun 3.
    std::vector<int> shown{gate.ShownGun()};
    for (int i = 0; i < 30; ++i) {
        rig.step(1);
        // An entry is added just when the index changes, so a jump from 0 straight to 2 would
        // leave out the 1 and fail the comparison.
        if (gate.ShownGun() != shown.back()) {
            shown.push_back(gate.ShownGun());
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(gate.currentLevel, 2);
    EXPECT_EQ(ShownGuns(gate), std::vector<std::string>{"Gun 3"});
}

TEST(GunGateController, AHitBouncesFromTheStartScaleAndFillsTheBarOverAFifthOfASecond) {
    test::UpgradeZoneRig rig;
    GunGateController& gate = rig.gunGate(1);
    rig.step(1);
    const engine::Image& fill = *gate.sliderController->fillArea;
    // The first level takes 10, so 5 fills half the bar: 0.5 at the end and 0.25 halfway.
    gate.FillBar(5.0f);
    rig.step(6);  // 0.1 s: the bounce's peak, half the fill
    EXPECT_NEAR(gate.transform().localScale().x, 2.2f, 1e-3f);
    // The fill moves about 0.04 a frame on average, so a tolerance of 0.01 still catches a fill
    // that is one frame early or late.
    EXPECT_NEAR(fill.fillAmount(), 0.25f, 0.01f);
    // Twelve frames, 0.2 s in all: the bounce is back at its start scale just as the fill arrives.
    rig.step(6);
    EXPECT_NEAR(gate.transform().localScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(fill.fillAmount(), 0.5f, 1e-4f);
}

// ==== Collection ====

TEST(GunGateController, TheCollectedGunHopsLeftThenSlidesDownTheTrackAsTheGateFolds) {
    test::UpgradeZoneRig rig;
    GunGateController& gate = rig.gunGate(2);
    rig.step(3);
    // Looked up before the collection, because afterwards the gun is no longer found under guns.
    engine::SceneObject& gun = *test::UpgradeZoneRig::childNamed(gate.guns->transform(), "Gun 2");
    const engine::Vec3 start = gun.transform().position();

    gate.CollectGun();
    // No frame has run since CollectGun, so the checks from here to the vibration cover what the
    // call does at once; the hop and the fold take frames.
    EXPECT_EQ(gun.transform().parent(), nullptr);
    EXPECT_NEAR(gun.transform().position().x, start.x, 1e-4f);  // the world pose is kept
    EXPECT_TRUE(gate.IsDeactivated());
    EXPECT_FALSE(gate.object().getComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(rig.positiveSound->plays, 1);
    EXPECT_EQ(rig.mediumVibrations(), 1);

    rig.step(15);  // halfway through the hop: above both ends
    EXPECT_GT(gun.transform().position().y, start.y + 1.0f);
    rig.step(15);  // 0.5 s: landed beside the track
    EXPECT_NEAR(gun.transform().position().x, -4.0f, 1e-4f);
    EXPECT_NEAR(gun.transform().position().y, 1.0f, 1e-4f);
    // The hop changes x and y alone; travel along z begins with the slide.
    EXPECT_NEAR(gun.transform().position().z, start.z, 1e-4f);

    rig.step(60);  // one second of the slide, 15 units a second
    EXPECT_NEAR(gun.transform().position().z, start.z + 15.0f, 1e-3f);
    EXPECT_EQ(rig.rootNamed("Gun Gate"), nullptr);  // the gate folded and went; the gun did not
}

TEST(GunGateController, ACollectedGateIgnoresLaterHitsAndLevelUps) {
    test::UpgradeZoneRig rig;
    GunGateController& gate = rig.gunGate(1);
    rig.step(1);
    gate.FillBar(10.0f);  // its level-up falls after the collection
    gate.CollectGun();
    // The first hit was still waiting for its level-up when the gate was collected, and this one
    // arrives afterwards, so both cases must leave the level at 1.
    gate.FillBar(10.0f);
    rig.step(10);
    EXPECT_EQ(gate.currentLevel, 1);
    EXPECT_TRUE(ShownGuns(gate).empty());  // Gun 1 left; nothing else shows up
    gate.CollectGun();
    // Still one, from the first collection: the repeated call plays nothing.
    EXPECT_EQ(rig.positiveSound->plays, 1);
}

// ==== Bad set-ups ====

TEST(GunGateController, LevelsPastTheLastGunShowTheLastGunWithALogLine) {
    test::UpgradeZoneRig rig;
    // Start level 5 with three guns: the level asks for two guns more than there are.
    GunGateController& gate = rig.gunGate(5, 3);
    rig.step(6);
    EXPECT_EQ(ShownGuns(gate), std::vector<std::string>{"Gun 3"});
    EXPECT_EQ(gate.currentLevel, 4);
    EXPECT_TRUE(
        rig.world.log().contains("level 5 has no gun (guns holds 3); showing the last one"));
    gate.FillBar(50.0f);  // the bar's last level, past the guns again
    rig.step(20);
    // The level goes on counting past the guns, from 4 to 5, while the shown gun stays the last
    // one.
    EXPECT_EQ(gate.currentLevel, 5);
    EXPECT_EQ(ShownGuns(gate), std::vector<std::string>{"Gun 3"});
    gate.CollectGun();
    EXPECT_NE(rig.rootNamed("Gun 3"), nullptr);
}

TEST(GunGateController, AGateWithoutGunsOrBarLogsAndStillFolds) {
    struct Case {
        const char* name;
        std::function<void(GunGateController&)> breakIt;
        const char* line;
    };
    const Case cases[] = {
        {"no guns", [](GunGateController& g) { g.guns = nullptr; }, "no guns are set"},
        {"no bar", [](GunGateController& g) { g.sliderController = nullptr; },
         "no sliderController is set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UpgradeZoneRig rig;
        GunGateController& gate = rig.gunGate(3);
        // Breaks the gate before the first step, so the start-up frames already run without the
        // part.
        c.breakIt(gate);
        rig.step(3);
        gate.FillBar(100.0f);
        rig.step(20);
        gate.CollectGun();
        EXPECT_TRUE(rig.world.log().contains(c.line));
        EXPECT_TRUE(gate.IsDeactivated());
    }
}
