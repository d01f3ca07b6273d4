/*
 * Checks the table of game modes: looking a mode up by name, deriving its store file and build
 * list, loading its scenes and registering its types. The first two tests use the table alone, and
 * the third starts a headless game for every mode in it. The last fills registries by hand, step
 * by step, and sets them against what the main mode registers. Modes are compared by address, so a
 * copy of an entry would not count as the same mode.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/script/HeadlessGame.h"
#include "engine/store/SettingsStore.h"
#include "game/core/CoreTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/helper/HelperTypes.h"
#include "game/modes/EngineTypes.h"
#include "game/modes/GameModes.h"
#include "game/runner/RunnerTypes.h"
#include "game/ui/UITypes.h"

using game::GameMode;
using game::GameModes;

TEST(GameModes, TheRunnerIsTheMainModeAndKeepsThePlayersStoreAndBuildList) {
    const GameMode& runner = GameModes::main();
    EXPECT_EQ(runner.name, "runner");
    EXPECT_EQ(GameModes::find("runner"), &runner);
    EXPECT_EQ(runner.buildList, "build.json");
    EXPECT_EQ(runner.storeFile, engine::SettingsStore::kDefaultFileName);
    // The lookup is exact: a capital letter is enough to miss, and a miss or an empty name gives
    // null rather than the main mode.
    EXPECT_EQ(GameModes::find("Runner"), nullptr);
    EXPECT_EQ(GameModes::find(""), nullptr);
    EXPECT_NE(GameModes::names().find("runner"), std::string::npos);
}

TEST(GameModes, OtherModesKeepTheirFilesApart) {
    EXPECT_EQ(GameModes::storeFileOf("merge_clicker"), "merge_clicker.db");
    EXPECT_EQ(GameModes::buildListOf("merge_clicker"), "modes/merge_clicker/build.json");
    for (const GameMode& mode : GameModes::all()) {
        for (const GameMode& other : GameModes::all()) {
            // Told apart by address, so a mode is skipped only against itself and two entries
            // sharing a name would still be checked.
            if (&mode != &other) {
                EXPECT_NE(mode.storeFile, other.storeFile) << mode.name << " " << other.name;
            }
        }
    }
}

TEST(GameModes, EveryModeLoadsEverySceneOfItsBuildListWithItsTypes) {
    for (const GameMode& mode : GameModes::all()) {
        SCOPED_TRACE(mode.name);
        engine::HeadlessGame game(
            {HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed, false, mode.buildList},
            mode.registerTypes);
        game.world().log().setStderr(false);
        // ASSERT leaves the whole test, so a mode without a first scene also ends the check for
        // the modes after it.
        ASSERT_FALSE(game.firstScene().empty());
        for (const std::string& scene : game.world().scenes().buildList()) {
            EXPECT_TRUE(game.world().loadSceneNow(scene)) << scene;
        }
        EXPECT_FALSE(mode.summary.empty());
    }
}

TEST(GameModes, ASmallModeTakesTheSharedSubsystemsWithoutTheRunners) {
    engine::ComponentRegistry components;
    engine::AssetRegistry assets;
    game::registerEngineTypes(components, assets);
    game::registerCoreTypes(components, assets);
    game::registerHelperTypes(components, assets);
    game::registerUITypes(components, assets);
    for (const char* shared : {"GameController", "PanelManager", "GamePlayPanel",
                               "EditorController", "AudioSource", "MeshRenderer"}) {
        EXPECT_NE(components.find(shared), nullptr) << shared;
    }
    EXPECT_NE(assets.find("FloatVariable"), nullptr);
    // These must be looked up before the runner's types are added below, since the same registries
    // are filled further there.
    for (const char* runnerOnly :
         {"RunnerGameController", "PlayerController", "HandGunActivater"}) {
        EXPECT_EQ(components.find(runnerOnly), nullptr) << runnerOnly;
    }

    game::registerRunnerTypes(components, assets);
    game::registerGameplayTypes(components, assets);
    engine::ComponentRegistry runner;
    engine::AssetRegistry runnerAssets;
    GameModes::main().registerTypes(runner, runnerAssets);
    for (const char* name : {"RunnerGameController", "PlayerController", "HandGunActivater",
                             "StickmanManager", "MaterialInstance"}) {
        EXPECT_NE(runner.find(name), nullptr) << name;
        EXPECT_NE(components.find(name), nullptr) << name;
    }
}
