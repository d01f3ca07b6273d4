// The arcade idle mode as it ships: its scripts run to their end on its own build
// list, its panels fit, the joystick walks and stops the builder, and its store
// file and the runner's leave each other alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/LayoutCheck.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "engine/store/SettingsStore.h"
#include "game/modes/GameModes.h"
#include "game/templates/arcade_idle/IdlePlayerController.h"

namespace {

const game::GameMode& arcadeIdle() {
    const game::GameMode* mode = game::GameModes::find("arcade_idle");
    EXPECT_NE(mode, nullptr);
    return *mode;
}

// The shipped assets in a mode, on the store file `settings` ("" keeps it in memory).
struct ModeGame {
    // Must stay ahead of world, which is bound to this game's world; members are initialized in
    // the order they are declared.
    engine::HeadlessGame game;
    engine::World& world = game.world();

    explicit ModeGame(const game::GameMode& mode, const std::string& settings = "")
        : game({HOLSTER_SOURCE_DIR "/assets", settings, engine::Random::kDefaultSeed, false,
                mode.buildList},
               mode.registerTypes) {
        world.log().setStderr(false);
        world.log().setCapture(true);
    }

    // Runs `script`; the problem's message, or "" when it reached its end.
    std::string run(const std::string& script, const std::string& name = "inline") {
        // Each call opens a new session on the same world, so whatever one script leaves behind is
        // there for the next. The script's own output is dropped; only the problem that stopped it
        // is returned.
        std::ostringstream out;
        engine::ScriptSession session(world, out, game.firstScene());
        std::optional<engine::ScriptProblem> problem = session.run(script, name);
        return problem ? problem->message() : "";
    }
};

}  // namespace

TEST(ArcadeIdleMode, EveryScriptOfTheModeRunsToItsEnd) {
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             HOLSTER_SOURCE_DIR "/assets/modes/arcade_idle/scripts")) {
        SCOPED_TRACE(entry.path().string());
        // A new game for each script keeps the scripts from depending on one another or on the
        // order in which the directory lists them.
        ModeGame g(arcadeIdle());
        std::ostringstream out;
        engine::ScriptSession session(g.world, out, g.game.firstScene());
        auto problem = session.runFile(entry.path().string());
        EXPECT_FALSE(problem) << problem->message();
        ++scripts;
    }
    // Without this count, an empty script directory would pass, since the loop would check
    // nothing.
    EXPECT_GE(scripts, 2);
}

TEST(ArcadeIdleMode, ItsPanelsListNoLayoutProblem) {
    ModeGame g(arcadeIdle());
    std::ostringstream out;
    EXPECT_EQ(app::checkLayout(g.world, out), 0) << out.str();
    // The return value alone would also be 0 if no scene had been looked at, so the report must
    // name the four scenes.
    EXPECT_NE(out.str().find("0 problems in 4 scenes"), std::string::npos) << out.str();
}

TEST(ArcadeIdleMode, TheJoystickWalksTheBuilderAndLettingGoStopsItThatStep) {
    struct Case {
        float speed;  // the builder's speed at the full deflection the drag gives
        bool run;
    };
    for (const Case& c : {Case{0.01f, false}, Case{0.012f, true}, Case{6.0f, true}}) {
        SCOPED_TRACE(c.speed);
        ModeGame g(arcadeIdle());
        // The speed asset is shared by the run, so the level loaded again walks at it.
        ASSERT_EQ(g.run("load \"Level 1\"\n"), "");
        // The first load is there only so that the player can be found and its speed asset
        // reached. The walk script then loads the level again.
        g.world.find("Player")->getComponent<game::IdlePlayerController>()->playerSpeed->Value =
            c.speed;
        // The start panel is tapped away before the drag begins. The pointer goes down at x 540
        // and moves 300 to the right at the same height, so the joystick points straight along x.
        const std::string walk =
            "load \"Level 1\"\nframes 3\ntap \"Canvas/Start Panel/Start Area\"\nframes 2\n"
            "down 540 700\nmove 840 700\nframes 10\nexpect param Player Run " +
            std::string(c.run ? "true" : "false") + "\n";
        // Walking along positive x means a turn of 90 degrees about y. The facing is checked only
        // for the speeds that count as running.
        const std::string facing =
            c.run ? "expect transform Player {\"rotation\": [0, 90, 0]}\n" : "";
        // A single frame after the release must be enough to clear Run, and the velocity is read
        // at that same moment.
        const std::string letGo = "up 840 700\nframes 1\nexpect param Player Run false\n";
        ASSERT_EQ(g.run(walk + facing + letGo), "");
        const engine::Vec3 stopped = g.world.find("Player")->transform().position();
        EXPECT_EQ(g.world.find("Player")->getComponent<engine::PhysicsBody>()->velocity().x, 0.0f);
        if (c.run) {
            EXPECT_GT(stopped.x, 0.0f);
        }
    }
}

// Runner and idle mode both store a value under the key Level. Each is then opened again on its
// own file and must find its own value there: 7 for the runner and 2 for the idle mode.
TEST(ArcadeIdleMode, ItsStoreFileAndTheRunnersLeaveEachOtherAlone) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holster-modes-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const char* before = std::getenv("HOLSTER_SETTINGS");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = before != nullptr ? before : "";
    // Has to be set before defaultPath is asked for the two files, so that they land in the
    // temporary directory.
    setenv("HOLSTER_SETTINGS", (dir / engine::SettingsStore::kDefaultFileName).c_str(), 1);
    const game::GameMode& runner = game::GameModes::main();
    const std::string runnerFile = engine::SettingsStore::defaultPath(runner.storeFile);
    const std::string idleFile = engine::SettingsStore::defaultPath(arcadeIdle().storeFile);
    EXPECT_EQ(std::filesystem::path(idleFile).parent_path(), dir);
    EXPECT_NE(runnerFile, idleFile);

    // The game is a temporary that ends with this statement, so the later check has to find the 7
    // through the store file.
    EXPECT_EQ(ModeGame(runner, runnerFile).run("store Level int 7\n"), "");
    {
        // The block ends this game before the same file is opened again below.
        ModeGame idle(arcadeIdle(), idleFile);
        std::ostringstream out;
        engine::ScriptSession session(idle.world, out, idle.game.firstScene());
        auto problem = session.runFile(HOLSTER_SOURCE_DIR
                                       "/assets/modes/arcade_idle/scripts/own_store.script");
        EXPECT_FALSE(problem) << problem->message();
    }
    EXPECT_EQ(ModeGame(runner, runnerFile).run("expect key Level int 7\n"), "");
    EXPECT_EQ(ModeGame(arcadeIdle(), idleFile).run("expect key Level int 2\n"), "");

    // The environment belongs to the whole process, so later tests must find the variable as it
    // was, including not set at all.
    if (before != nullptr) {
        setenv("HOLSTER_SETTINGS", saved.c_str(), 1);
    } else {
        unsetenv("HOLSTER_SETTINGS");
    }
    std::filesystem::remove_all(dir);
}
