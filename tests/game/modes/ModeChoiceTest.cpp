/*
 * Checks how the chosen game mode is kept between launches and how a mode presents itself by name
 * and icon. The fixture gives each test a fresh path and a capturing log; a test then writes a
 * choice, puts a raw value in the file or leaves the file absent, and reads it back. read returns
 * a reference into the list of modes it searched, so results are compared by address. Where the
 * stored value cannot be used, the tests expect the main mode and a log line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/store/SettingsStore.h"
#include "game/modes/GameModes.h"
#include "game/modes/ModeChoice.h"

using game::GameMode;
using game::GameModes;
using game::ModeChoice;

namespace {

// A choice file in a directory of its own, removed afterwards.
class ModeChoiceTest : public ::testing::Test {
  protected:
    // The directory carries the running test's name, so the tests do not share a file. It is
    // emptied first because a run that was cut short never reached TearDown. The file itself is
    // not created, which the test without a stored choice relies on.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("holster_mode_choice_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / ModeChoice::kFileName).string();
        log_.setStderr(false);
        log_.setCapture(true);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Stores `name` under the choice's key as another program would.
    void storeRaw(const std::string& name) {
        auto store = engine::SettingsStore::open(path_, log_);
        store->setString(ModeChoice::kKey, name);
        // A failed flush ends only this helper; the calling test goes on.
        ASSERT_TRUE(store->flush());
    }

    std::filesystem::path dir_;
    std::string path_;
    engine::Log log_;
};

// The runner and a second mode, as a build with two modes lists them.
std::vector<GameMode> twoModes() {
    GameMode second = GameModes::main();
    second.name = "arcade_idle";
    second.displayName = "";
    return {GameModes::main(), second};
}

}  // namespace

TEST_F(ModeChoiceTest, NoStoredChoicePlaysTheMainModeQuietly) {
    EXPECT_EQ(&ModeChoice::read(path_, log_), &GameModes::main());
    EXPECT_EQ(&ModeChoice::read("", log_), &GameModes::main());
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(ModeChoiceTest, AWrittenChoiceIsReadBackAtTheNextLaunch) {
    std::vector<GameMode> modes = twoModes();
    ASSERT_TRUE(ModeChoice::write(path_, "arcade_idle", log_));
    EXPECT_EQ(&ModeChoice::read(path_, log_, modes), &modes[1]);
    ASSERT_TRUE(ModeChoice::write(path_, "runner", log_));
    EXPECT_EQ(&ModeChoice::read(path_, log_, modes), &modes[0]);
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(ModeChoiceTest, AnUnknownStoredNameIsLoggedAndTheRunnerPlays) {
    storeRaw("space_golf");
    EXPECT_EQ(&ModeChoice::read(path_, log_), &GameModes::main());
    EXPECT_TRUE(log_.contains("the stored game mode \"space_golf\""));
}

TEST_F(ModeChoiceTest, ANameStoredAsANumberIsLoggedAndTheRunnerPlays) {
    auto store = engine::SettingsStore::open(path_, log_);
    store->setInt(ModeChoice::kKey, 3);
    ASSERT_TRUE(store->flush());
    // Closes the store before read opens the same file.
    store.reset();
    EXPECT_EQ(&ModeChoice::read(path_, log_), &GameModes::main());
    // The stored 3 does not come back as text, so the message quotes an empty name.
    EXPECT_TRUE(log_.contains("the stored game mode \"\""));
}

TEST_F(ModeChoiceTest, ADamagedFileIsSetAsideAndTheRunnerPlays) {
    // The stream is a temporary, so the file is closed and complete before the next line reads it.
    std::ofstream(path_, std::ios::binary) << "not a store at all, just noise";
    EXPECT_EQ(&ModeChoice::read(path_, log_), &GameModes::main());
    EXPECT_TRUE(log_.contains("damaged"));
    // The next choice still reaches a working file.
    ASSERT_TRUE(ModeChoice::write(path_, "runner", log_));
    EXPECT_EQ(&ModeChoice::read(path_, log_), &GameModes::main());
}

TEST_F(ModeChoiceTest, TheChoiceKeepsAFileOfItsOwnBesideTheSettings) {
    EXPECT_EQ(std::string(ModeChoice::kFileName), "mode.db");
    std::string path = ModeChoice::defaultPath();
    if (!path.empty()) {
        EXPECT_EQ(std::filesystem::path(path).parent_path(),
                  std::filesystem::path(engine::SettingsStore::defaultPath()).parent_path());
    }
}

TEST(GameModePresentation, EveryModeReadsWellOnThePicker) {
    struct Case {
        const char* name;
        const char* displayName;
    };
    // Underscores become spaces and each word gets a capital, as in sky_dash to Sky Dash; runner
    // is the exception and gives Gun Runner.
    const Case cases[] = {{"runner", "Gun Runner"},           {"arcade_idle", "Arcade Idle"},
                          {"merge_clicker", "Merge Clicker"}, {"merge_gates", "Merge Gates"},
                          {"merge_runner", "Merge Runner"},   {"sky_dash", "Sky Dash"}};
    for (const Case& c : cases) {
        GameMode mode;
        mode.name = c.name;
        EXPECT_EQ(GameModes::displayNameOf(mode), c.displayName) << c.name;
        // The glyph is one the icon font draws, as the tile icons take it.
        engine::Texture icon;
        icon.width = icon.height = 64;
        icon.glyphFont = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
        icon.glyph = GameModes::iconGlyphOf(mode);
        // Called for its effect, as the returned pixels are dropped; problem is read after it, and
        // an empty text counts as success.
        icon.pixels();
        EXPECT_EQ(icon.problem(), "") << c.name;
    }
    // A mode's own values win: the name runner alone would give Gun Runner.
    GameMode own;
    own.name = "runner";
    own.displayName = "Own Name";
    own.iconGlyph = 0xf001;
    EXPECT_EQ(GameModes::displayNameOf(own), "Own Name");
    EXPECT_EQ(GameModes::iconGlyphOf(own), 0xf001);
    EXPECT_EQ(GameModes::displayNameOf(GameModes::main()), "Gun Runner");
}
