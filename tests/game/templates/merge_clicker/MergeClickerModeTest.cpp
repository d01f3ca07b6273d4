// The merge clicker mode as it ships: its scripts run to their end without an
// error line, its panels fit, and its Level 1 buys, merges and speeds up balls as
// the game means to, also when the player presses faster than the row changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/LayoutCheck.h"
#include "engine/analytics/Heron.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/modes/GameModes.h"
#include "game/templates/merge_clicker/AddBallUpgradeButtonController.h"
#include "game/templates/merge_clicker/BallController.h"
#include "game/templates/merge_clicker/MergeBallUpgradeButtonController.h"
#include "game/templates/merge_clicker/MergeClickerGameController.h"

namespace {

using game::BallController;
using game::BallLevels;
using game::MergeClickerGameController;

const game::GameMode& mergeClicker() {
    const game::GameMode* mode = game::GameModes::find("merge_clicker");
    EXPECT_NE(mode, nullptr);
    return *mode;
}

// Every error line of the log, one a line.
std::string errorLines(const engine::Log& log) {
    std::string out;
    for (const engine::LogEntry& e : log.entries()) {
        if (e.level == engine::LogLevel::Error) {
            out += e.message + "\n";
        }
    }
    return out;
}

// How many log lines contain `text`.
int linesWith(const engine::Log& log, const std::string& text) {
    int n = 0;
    for (const engine::LogEntry& e : log.entries()) {
        n += e.message.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// The shipped mode with Level 1 loaded and its gameplay panel up; the balls are
// made and merged through the game controller, as the cards do.
struct ClickerGame {
    engine::HeadlessGame game{{HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed,
                               false, mergeClicker().buildList},
                              mergeClicker().registerTypes};
    engine::World& world = game.world();

    explicit ClickerGame(bool start = true) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        engine::Heron::of(world).initialize("/dev/null",
                                            HOLSTER_SOURCE_DIR "/assets/remote_values.json");
        if (start) {
            EXPECT_EQ(run("load \"Level 1\"\nframes 2\ntap \"Canvas/Start Panel/Start Area\"\n"),
                      "");
        }
    }

    // Runs `script`; the problem's message, or "" when it reached its end.
    std::string run(const std::string& script) {
        std::ostringstream out;
        engine::ScriptSession session(world, out, game.firstScene());
        std::optional<engine::ScriptProblem> problem = session.run(script, "inline");
        return problem ? problem->message() : "";
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    MergeClickerGameController& controller() {
        return *MergeClickerGameController::instance.in(world).get();
    }
    // Balls of `levels` in that order, each flown to its spot.
    void make(std::initializer_list<BallLevels> levels) {
        for (BallLevels level : levels) {
            controller().CreateBall(level, 0.0f, 1.5f, -3.0f);
        }
        frames(31);
    }
    BallController& ball(BallLevels level, std::size_t i) {
        return *controller().BallsOf(level).at(i)->getComponent<BallController>();
    }
    std::size_t count(BallLevels level) { return controller().BallsOf(level).size(); }
    template <class Card>
    Card& card(const char* name) {
        return *world.find(name)->getComponent<Card>();
    }
    float money() { return world.store().getFloat(game::Data::TotalCurrency, 0.0f); }
};

}  // namespace

TEST(MergeClickerMode, EveryScriptOfTheModeRunsToItsEndWithoutAnError) {
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             HOLSTER_SOURCE_DIR "/assets/modes/merge_clicker/scripts")) {
        SCOPED_TRACE(entry.path().string());
        ClickerGame g(false);
        std::ostringstream out;
        engine::ScriptSession session(g.world, out, g.game.firstScene());
        auto problem = session.runFile(entry.path().string());
        EXPECT_FALSE(problem) << problem->message();
        EXPECT_EQ(errorLines(g.world.log()), "");
        ++scripts;
    }
    EXPECT_GE(scripts, 1);
}

TEST(MergeClickerMode, ItsPanelsListNoLayoutProblem) {
    ClickerGame g(false);
    std::ostringstream out;
    EXPECT_EQ(app::checkLayout(g.world, out), 0) << out.str();
    EXPECT_NE(out.str().find("0 problems in 3 scenes"), std::string::npos) << out.str();
}

TEST(MergeClickerMode, BallsFillTheRowFromTheLeftAndTheTenthTakesTheLastSpot) {
    ClickerGame g;
    std::vector<float> xs;
    for (int i = 0; i < MergeClickerGameController::kSpotCount; ++i) {
        engine::SceneObject* ball = g.controller().CreateBall(BallLevels::one, 0, 0, 0);
        ASSERT_NE(ball, nullptr);
        xs.push_back(ball->transform().position().x);
    }
    const std::vector<float> expected{-2.0f, -1.5f, -1.0f, -0.5f, 0.0f,
                                      0.5f,  1.0f,  1.5f,  2.0f,  2.5f};
    EXPECT_EQ(xs, expected);
    EXPECT_FALSE(g.controller().CanAddBall());
    EXPECT_EQ(g.controller().CreateBall(BallLevels::one, 0, 0, 0), nullptr);
    EXPECT_EQ(g.count(BallLevels::one), 10u);
    EXPECT_NE(errorLines(g.world.log()).find("no free spot"), std::string::npos);
}

TEST(MergeClickerMode, AMergeTakesTheOldestPairOfTheLowestLevelThatHasOne) {
    struct Case {
        const char* name;
        std::initializer_list<BallLevels> row;
        BallLevels merged;  // the level of the pair taken
        float resultX;      // the second ball's spot
        std::size_t stays;  // balls of the merged level left
    };
    using L = BallLevels;
    const Case cases[] = {
        {"ones before twos", {L::one, L::one, L::two, L::two}, L::one, -1.5f, 0},
        {"the oldest two ones", {L::one, L::one, L::one}, L::one, -1.5f, 1},
        {"a lone one is passed over", {L::two, L::one, L::two}, L::two, -1.0f, 0},
        {"fours make a five", {L::five, L::four, L::four}, L::four, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickerGame g;
        g.make(c.row);
        const std::size_t above = g.count(game::NextBallLevel(c.merged));
        ASSERT_TRUE(g.controller().CanMerge());
        g.controller().MergeBalls();
        EXPECT_EQ(g.count(c.merged), c.stays);  // out of the list at once
        g.frames(30);
        // The pair met at the merge point; the new ball starts there.
        const auto& results = g.controller().BallsOf(game::NextBallLevel(c.merged));
        ASSERT_EQ(results.size(), above + 1);
        EXPECT_EQ(results.back()->transform().position(), MergeClickerGameController::kMergePoint);
        g.frames(30);
        EXPECT_EQ(results.back()->transform().position(), engine::Vec3(c.resultX, 0.5f, 0.0f));
        EXPECT_EQ(g.controller().FreeSpots(),
                  MergeClickerGameController::kSpotCount - static_cast<int>(c.row.size()) + 1);
    }
}

TEST(MergeClickerMode, FiveTopBallsNeverMergeAndTheMergeCardStaysDisabled) {
    ClickerGame g;
    using L = BallLevels;
    g.make({L::five, L::five, L::five, L::five, L::five});
    EXPECT_FALSE(g.controller().CanMerge());
    auto& merge = g.card<game::MergeBallUpgradeButtonController>("Merge Balls Button");
    EXPECT_FALSE(merge.button->interactable());
    const float before = g.money();
    merge.Upgrade();  // a press that reaches the card anyway
    g.frames(60);
    EXPECT_EQ(g.count(L::five), 5u);
    EXPECT_EQ(g.money(), before);
    EXPECT_EQ(g.world.store().getInt("MergeBallsLevel", 1), 1);
}

TEST(MergeClickerMode, TenBallsDisableTheAddCardUntilAMergeLandsAndFreesASpot) {
    ClickerGame g;
    auto& add = g.card<game::AddBallUpgradeButtonController>("Add Ball Button");
    for (int i = 0; i < MergeClickerGameController::kSpotCount; ++i) {
        add.Upgrade();
    }
    EXPECT_EQ(g.count(BallLevels::one), 10u);
    EXPECT_GT(g.money(), 500.0f);
    EXPECT_FALSE(add.button->interactable());

    // Pressed in the frame the last spot filled: no money taken, no ball made.
    const float before = g.money();
    add.Upgrade();
    EXPECT_EQ(g.money(), before);
    EXPECT_EQ(g.world.store().getInt("AddBallLevel", 1), 11);

    // Two merges in flight take four balls; their spots come back as they land.
    g.controller().MergeBalls();
    g.controller().MergeBalls();
    EXPECT_EQ(g.count(BallLevels::one), 6u);
    EXPECT_FALSE(g.controller().CanAddBall());
    EXPECT_FALSE(add.button->interactable());
    g.frames(30);
    EXPECT_EQ(g.count(BallLevels::two), 2u);
    EXPECT_EQ(g.controller().FreeSpots(), 2);
    EXPECT_TRUE(add.button->interactable());
}

TEST(MergeClickerMode, ATapDoublesEveryHopUntilTwoSecondsAfterTheLastTap) {
    ClickerGame g;
    g.controller().CreateBall(BallLevels::one, 0, 0, 0);
    BallController& ball = g.ball(BallLevels::one, 0);
    // At the pace 4 a hop takes a second: a quarter of a second is three quarters
    // up, or, twice as fast, the top.
    g.controller().OnScreenPressed();
    g.frames(15);
    EXPECT_NEAR(ball.object().transform().position().y, 0.5f + BallController::kHopHeight, 1e-3f);
    g.frames(45);  // 1 s after the first tap
    g.controller().OnScreenPressed();
    struct Check {
        int frames;  // after the frame before
        float scale;
    };
    for (const Check& c : {Check{115, 2.0f}, Check{10, 1.0f}}) {
        g.frames(c.frames);
        EXPECT_EQ(ball.HopTimeScale(), c.scale);
    }
    EXPECT_EQ(linesWith(g.world.log(), "Screen Pressed"), 2);
}
