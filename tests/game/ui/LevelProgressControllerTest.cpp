/*
 * Checks the component that turns the runner's place on the track into the level bar's static
 * value and maximum. A small world with a straight path, a follower carrying the player and a
 * level end gives exact distances, and its captured log shows how unusable levels are reported.
 * The last test plays the shipped level to its end and watches the real bar fill and empty.
 * Because the values are static, the small track clears them when it is built.
 */
#include "game/ui/LevelProgressController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Image.h"
#include "game/core/GameController.h"
#include "game/runner/EndGameManager.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/LevelSliderController.h"
#include "game/ui/PanelManager.h"
#include "tests/game/ui/ShippedGame.h"

using game::LevelSliderController;

namespace {

// A straight track from z 10: a follower on its path carrying the runner, the
// level end at z 110 and the progress writer.
struct Track {
    engine::World world;
    engine::SplineFollower* follower = nullptr;
    engine::SceneObject* end = nullptr;

    explicit Track(bool withEnd = true) {
        // Some tests provoke errors on purpose: these stay off the console but are kept for
        // errors() to count.
        world.log().setStderr(false);
        world.log().setCapture(true);
        engine::SceneObject& path = world.createObject("Path");
        auto& spline = path.addComponent<engine::SplinePath>(
            std::vector<engine::Vec3>{{0, 0, 10}, {0, 0, 210}});
        engine::SceneObject& rider = world.createObject("Follower");
        follower = &rider.addComponent<engine::SplineFollower>();
        follower->path = &spline;
        world.createObject("Player", &rider.transform()).setTag("Player");
        // Without an end the pointer stays null, so such a test must not touch it.
        if (withEnd) {
            end = &world.createObject("Level End");
            end->transform().setPosition({0, 0, 110});
            end->addComponent<game::EndGameManager>();
        }
        world.createObject("Level Slider").addComponent<game::LevelProgressController>();
        LevelSliderController::value = 0.0f;
        LevelSliderController::maxValue = 0.0f;
    }
    int errors(const std::string& text) {
        int n = 0;
        for (const engine::LogEntry& e : world.log().entries()) {
            n += e.level == engine::LogLevel::Error && e.message.find(text) != std::string::npos;
        }
        return n;
    }
};

}  // namespace

TEST(LevelProgressController, WritesTheLevelLengthAndTheDistanceCoveredFromThePathStart) {
    Track t;
    t.world.runFrame();
    // The length runs from the path's start, not from the world's origin: 110 - 10 = 100.
    EXPECT_FLOAT_EQ(LevelSliderController::maxValue, 100.0f);
    EXPECT_NEAR(LevelSliderController::value, 0.0f, 1e-3f);

    t.follower->followSpeed = 30.0f;
    for (int i = 0; i < 60; ++i) {
        t.world.runFrame();
    }
    // Sixty frames are one second, so 30 units are covered. The tolerance is a little over one
    // frame's move of 0.5.
    EXPECT_NEAR(LevelSliderController::value, 30.0f, 0.6f);
    EXPECT_NEAR(LevelSliderController::Fill(), 0.3f, 0.006f);

    // Past the level end (the rows stand behind it) the bar stays full.
    for (int i = 0; i < 180; ++i) {
        t.world.runFrame();
    }
    // Four seconds at speed 30 make 120 units, yet the value itself is held at the maximum of 100.
    EXPECT_FLOAT_EQ(LevelSliderController::value, 100.0f);
    EXPECT_FLOAT_EQ(LevelSliderController::Fill(), 1.0f);
}

TEST(LevelProgressController, ALevelWithoutAnEndLogsOnceAndWritesNothing) {
    Track t(false);
    for (int i = 0; i < 5; ++i) {
        t.world.runFrame();
    }
    // Five frames ran, so a report repeated per frame would count 5 here.
    EXPECT_EQ(t.errors("no level end (EndGameManager)"), 1);
    EXPECT_EQ(LevelSliderController::maxValue, 0.0f);
    EXPECT_EQ(LevelSliderController::Fill(), 0.0f);
}

TEST(LevelProgressController, AnEndBehindTheStartLogsOnceAndLeavesTheBarEmpty) {
    Track t;
    // Moved before the first frame runs; z 5 lies behind the path's start at 10, which would make
    // the length -5.
    t.end->transform().setPosition({0, 0, 5});
    for (int i = 0; i < 5; ++i) {
        t.world.runFrame();
    }
    EXPECT_EQ(t.errors("at or behind the runner's start"), 1);
    EXPECT_EQ(LevelSliderController::Fill(), 0.0f);
}

TEST(LevelProgressController, TheShippedBarFillsOverTheRunAndEmptiesWhenTheLevelEnds) {
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    g.tap("Canvas/Start Panel/Start Area");
    auto* fill = g.component<engine::Image>("Canvas/Gameplay Panel/Level Slider/Fill");
    ASSERT_NE(fill, nullptr);
    g.seconds(15);
    EXPECT_FLOAT_EQ(LevelSliderController::maxValue, 170.0f);
    EXPECT_GT(fill->fillAmount(), 0.3f);  // mid-level
    EXPECT_LT(fill->fillAmount(), 0.7f);

    // Played to its end in the middle lane: full, or nearly, as the run stops.
    float last = 0.0f;
    // The limit of 3600 frames, one minute, keeps a run that never finishes from hanging the test;
    // the assertion after the loop then fails.
    for (int frame = 0;
         frame < 60 * 60 && !game::PanelManager::IsPanelActive<game::LevelCompletedPanel>();
         ++frame) {
        // Read before the frame runs, so it keeps the fill from just before the level ended, ahead
        // of the reset to zero checked below.
        last = fill->fillAmount();
        g.frames(1);
    }
    ASSERT_TRUE(game::PanelManager::IsPanelActive<game::LevelCompletedPanel>());
    EXPECT_GT(last, 0.95f);
    g.frames(2);
    EXPECT_EQ(LevelSliderController::value, 0.0f);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_TRUE(g.errors().empty());
}
