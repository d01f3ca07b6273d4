#include "app/ModeSwitch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/HeadlessGame.h"
#include "engine/ui/Button.h"
#include "game/modes/GameModes.h"
#include "game/modes/ModeChoice.h"
#include "game/ui/ModePicker.h"

using app::ModeSwitch;
using game::GameMode;
using game::GameModes;

namespace {

// A build with two modes: the runner and a second one playing the runner's files
// under another name, registered for the test alone.
struct TwoModeBuild : ::testing::Test {
    std::vector<GameMode> modes;
    std::filesystem::path dir;
    std::string choicePath;
    engine::Log log;

    void SetUp() override {
        GameMode second = GameModes::main();
        second.name = "second";
        second.displayName = "Second Mode";
        modes = {GameModes::main(), second};
        dir = std::filesystem::temp_directory_path() /
              ("holster_mode_switch_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        choicePath = (dir / game::ModeChoice::kFileName).string();
        log.setStderr(false);
        log.setCapture(true);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A game of `mode` on the fixed-step clock from its first scene, as window play
    // starts one (without the window), played until its level scene shows the picker.
    std::unique_ptr<engine::HeadlessGame> start(const GameMode& mode) {
        auto game = std::make_unique<engine::HeadlessGame>(
            engine::HeadlessGame::Options{HOLSTER_SOURCE_DIR "/assets", "",
                                          engine::Random::kDefaultSeed, false, mode.buildList},
            mode.registerTypes);
        game->world().log().setStderr(false);
        game::ModePicker::currentMode.in(game->world()) = mode.name;
        EXPECT_TRUE(game->world().loadSceneNow(game->firstScene()));
        for (int frame = 0; frame < 120 && pickerOf(*game) == nullptr; ++frame) {
            game->world().runFrame();
        }
        EXPECT_NE(pickerOf(*game), nullptr) << "no mode picker after the first scene";
        game->world().runFrame();  // the picker builds its tiles
        return game;
    }

    // The picker of the open scene, or null.
    static game::ModePicker* pickerOf(engine::HeadlessGame& game) {
        engine::SceneObject* canvas = game.world().find("Canvas");
        engine::Transform* t =
            canvas != nullptr ? canvas->transform().find("Mode Picker") : nullptr;
        return t != nullptr ? t->object().getComponent<game::ModePicker>() : nullptr;
    }
};

}  // namespace

TEST_F(TwoModeBuild, AChoiceOnThePickerEndsTheGameAndTheNextLaunchStartsTheChosenMode) {
    const GameMode* mode = &ModeSwitch::launchMode(nullptr, choicePath, log, modes);
    ASSERT_EQ(mode, &modes[0]);
    {
        ModeSwitch modesSwitch(choicePath, log, modes);
        std::unique_ptr<engine::HeadlessGame> game = start(*mode);
        // Window play runs frames until a choice is made.
        for (int frame = 0; frame < 30 && modesSwitch.chosen() == nullptr; ++frame) {
            if (frame == 10) {
                pickerOf(*game)->Choose("second");
            }
            game->world().runFrame();
        }
        ASSERT_EQ(modesSwitch.chosen(), &modes[1]);
        mode = modesSwitch.chosen();
    }
    // The same window starts the chosen mode at its first scene.
    std::unique_ptr<engine::HeadlessGame> next = start(*mode);
    EXPECT_EQ(game::ModePicker::currentMode.in(next->world()), "second");
    EXPECT_NE(pickerOf(*next), nullptr);
    // And a later launch without --mode plays the stored choice; --mode still wins.
    EXPECT_EQ(&ModeSwitch::launchMode(nullptr, choicePath, log, modes), &modes[1]);
    EXPECT_EQ(&ModeSwitch::launchMode(&modes[0], choicePath, log, modes), &modes[0]);
}

TEST_F(TwoModeBuild, WithTheRunnerAloneATapOnItsTileStartsTheRunnerAgain) {
    ModeSwitch modesSwitch(choicePath, log);
    std::unique_ptr<engine::HeadlessGame> game = start(GameModes::main());
    game::ModePicker* picker = pickerOf(*game);
    ASSERT_NE(picker, nullptr);
    ASSERT_FALSE(picker->tiles().empty());
    picker->Open();
    picker->tiles()[0]->getComponent<engine::Button>()->onClick().raise();
    EXPECT_EQ(modesSwitch.chosen(), &GameModes::main());
    EXPECT_EQ(&game::ModeChoice::read(choicePath, log), &GameModes::main());
}

TEST_F(TwoModeBuild, AnUnknownChoiceIsLoggedAndTheGameGoesOn) {
    ModeSwitch modesSwitch(choicePath, log, modes);
    game::ModePicker::OnModeChosen.raise("space_golf");
    EXPECT_EQ(modesSwitch.chosen(), nullptr);
    EXPECT_TRUE(log.contains("\"space_golf\""));
    EXPECT_FALSE(std::filesystem::exists(choicePath));
}

TEST_F(TwoModeBuild, ASwitchWithoutAChoiceFileRecordsTheChoiceOnly) {
    ModeSwitch modesSwitch("", log, modes);
    game::ModePicker::OnModeChosen.raise("second");
    EXPECT_EQ(modesSwitch.chosen(), &modes[1]);
    EXPECT_FALSE(std::filesystem::exists(choicePath));
}
