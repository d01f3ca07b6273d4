// The merge gates mode as it ships: its scripts run to their end on its own build
// list with no unexpected error line, and its panels fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/LayoutCheck.h"
#include "engine/analytics/Heron.h"
#include "engine/core/Log.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "game/modes/GameModes.h"

namespace {

const game::GameMode& mergeGates() {
    const game::GameMode* mode = game::GameModes::find("merge_gate_clicker");
    EXPECT_NE(mode, nullptr);
    return *mode;
}

// The shipped assets in the mode, on an in-memory store, with the analytics
// service up as the app has it (its events go nowhere).
struct ModeGame {
    engine::HeadlessGame game;
    engine::World& world = game.world();

    ModeGame()
        : game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed, false,
                mergeGates().buildList},
               mergeGates().registerTypes) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        engine::Heron::of(world).initialize("/dev/null",
                                            HOLSTER_SOURCE_DIR "/assets/remote_values.json");
    }
};

}  // namespace

TEST(MergeGateClickerMode, EveryScriptOfTheModeRunsToItsEndWithoutAnErrorLine) {
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             HOLSTER_SOURCE_DIR "/assets/modes/merge_gate_clicker/scripts")) {
        SCOPED_TRACE(entry.path().string());
        ModeGame g;
        std::ostringstream out;
        engine::ScriptSession session(g.world, out, g.game.firstScene());
        std::optional<engine::ScriptProblem> problem = session.runFile(entry.path().string());
        EXPECT_FALSE(problem) << problem->message();
        for (const engine::LogEntry& line : g.world.log().entries()) {
            EXPECT_NE(line.level, engine::LogLevel::Error)
                << line.message << " (" << line.context << ")";
        }
        ++scripts;
    }
    EXPECT_GE(scripts, 1);
}

TEST(MergeGateClickerMode, ItsPanelsListNoLayoutProblem) {
    ModeGame g;
    std::ostringstream out;
    EXPECT_EQ(app::checkLayout(g.world, out), 0) << out.str();
    EXPECT_NE(out.str().find("0 problems in 3 scenes"), std::string::npos) << out.str();
}
