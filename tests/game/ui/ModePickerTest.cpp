/*
 * Tests the mode picker inside the shipped scenes: its tiles are compared with the mode list, its
 * window is opened and closed by taps, and a choice is followed both in the picker's chosenMode
 * and in its static event. The window lies over the start panel, which stays active beneath it, so
 * several tests check both. The mode being played is kept per world and is set before the scene
 * starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/modes/GameModes.h"
#include "game/ui/ModePicker.h"
#include "tests/game/ui/ShippedGame.h"

using game::GameModes;
using game::ModePicker;

namespace {

constexpr const char* kLevelPicker = "Canvas/Mode Picker";
constexpr const char* kLevelModesButton = "Canvas/Start Panel/Modes Button";

// Names raised by OnModeChosen while the recorder lives.
struct ChoiceRecorder {
    std::vector<std::string> names;
    // The event keeps this object's address, so the destructor has to take it off again and
    // copying is ruled out: a copy would never have been registered itself.
    ChoiceRecorder() { ModePicker::OnModeChosen.add(this, &ChoiceRecorder::record); }
    ~ChoiceRecorder() { ModePicker::OnModeChosen.remove(this, &ChoiceRecorder::record); }
    ChoiceRecorder(const ChoiceRecorder&) = delete;
    ChoiceRecorder& operator=(const ChoiceRecorder&) = delete;
    void record(std::string name) { names.push_back(std::move(name)); }
};

bool activeAt(test::ShippedGame& game, const std::string& path) {
    // A path without an object counts as inactive, just like a hidden object.
    engine::SceneObject* o = game.at(path);
    return o != nullptr && o->activeInHierarchy();
}

}  // namespace

TEST(ModePicker, ListsATileOfEveryModeWithItsNameAndIconAndMarksTheCurrentOne) {
    test::ShippedGame game;
    ASSERT_TRUE(game.start("Level 1"));
    auto* picker = game.component<ModePicker>(kLevelPicker);
    ASSERT_NE(picker, nullptr);
    // Stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(picker->tiles().size(), GameModes::all().size());
    for (std::size_t i = 0; i < GameModes::all().size(); ++i) {
        const game::GameMode& mode = GameModes::all()[i];
        SCOPED_TRACE(mode.name);
        engine::SceneObject& tile = *picker->tiles()[i].get();
        EXPECT_EQ(tile.name(), mode.name);
        auto* name = tile.transform().find("Name")->object().getComponent<engine::Text>();
        EXPECT_EQ(name->text(), GameModes::displayNameOf(mode));
        auto* icon = tile.transform().find("Icon")->object().getComponent<engine::Image>();
        // Guards the next line, which reads through both the sprite and its texture.
        ASSERT_TRUE(icon->sprite() && icon->sprite()->texture);
        EXPECT_EQ(icon->sprite()->texture->glyph, GameModes::iconGlyphOf(mode));
        // No mode was set for this world, so the default mode's tile alone carries the mark.
        EXPECT_EQ(tile.transform().find("Current")->object().activeSelf(),
                  mode.name == GameModes::kDefaultMode);
    }
    // The tiles above were found while the window was still closed, so they do not wait for it to
    // be opened.
    EXPECT_FALSE(activeAt(game, std::string(kLevelPicker) + "/Window"));
    EXPECT_TRUE(game.errors().empty());
}

TEST(ModePicker, TheMarkFollowsTheModeTheWorldPlays) {
    test::ShippedGame game;
    // Set before the scene starts, so that the picker already finds this mode when it comes up.
    ModePicker::currentMode.in(game.world) = std::string("arcade_idle");
    ASSERT_TRUE(game.start("Level 1"));
    auto* picker = game.component<ModePicker>(kLevelPicker);
    ASSERT_FALSE(picker->tiles().empty());
    // Under arcade_idle the first tile must be unmarked, which shows that the mark is not tied to
    // a fixed place in the list.
    EXPECT_FALSE(picker->tiles()[0]->transform().find("Current")->object().activeSelf());
}

TEST(ModePicker, OpensOverTheStartPanelAndClosesBackToIt) {
    test::ShippedGame game;
    ASSERT_TRUE(game.start("Level 1"));
    game.tap(kLevelModesButton);
    EXPECT_TRUE(activeAt(game, std::string(kLevelPicker) + "/Window"));
    EXPECT_TRUE(activeAt(game, "Canvas/Start Panel"));
    game.tap(std::string(kLevelPicker) + "/Window/Card/Close Button");
    EXPECT_FALSE(activeAt(game, std::string(kLevelPicker) + "/Window"));
    EXPECT_TRUE(activeAt(game, "Canvas/Start Panel"));
    EXPECT_TRUE(activeAt(game, "Canvas/Start Panel/Hint"));
    EXPECT_EQ(game.component<ModePicker>(kLevelPicker)->chosenMode, "");
}

TEST(ModePicker, OneTapOnATileChoosesItsModeAndRaisesTheChoiceOnce) {
    test::ShippedGame game;
    // Declared after the game and therefore destroyed before it, so the recorder leaves the event
    // while the world still stands.
    ChoiceRecorder recorder;
    ASSERT_TRUE(game.start("Level 1"));
    game.tap(kLevelModesButton);
    game.tap(std::string(kLevelPicker) + "/Window/Card/Tiles/runner");
    EXPECT_EQ(game.component<ModePicker>(kLevelPicker)->chosenMode, "runner");
    // The whole list is compared, so a second raise for the same tap would fail as {"runner",
    // "runner"}.
    EXPECT_EQ(recorder.names, std::vector<std::string>{"runner"});
    EXPECT_FALSE(activeAt(game, std::string(kLevelPicker) + "/Window"));
    // The press on the tile did not start the level under the picker.
    EXPECT_TRUE(activeAt(game, "Canvas/Start Panel"));
}

TEST(ModePicker, TheMenusModesButtonOpensThePicker) {
    test::ShippedGame game;
    ASSERT_TRUE(game.start("Menu"));
    game.tap("Canvas/Main Menu Panel/Modes Button");
    EXPECT_TRUE(activeAt(game, "Canvas/Mode Picker/Window"));
    EXPECT_EQ(game.component<ModePicker>("Canvas/Mode Picker")->tiles().size(),
              GameModes::all().size());
    EXPECT_TRUE(game.errors().empty());
}

TEST(ModePicker, APickerMissingItsPartsSaysSoAndRuns) {
    test::ShippedGame game;
    // The picker gets neither a button nor tiles. Two frames let its start-up run, and both
    // messages must be logged, so the first gap does not hide the second.
    engine::SceneObject& host = game.world.createObject("Bare Picker");
    host.addComponent<ModePicker>();
    game.frames(2);
    EXPECT_TRUE(game.world.log().contains("ModePicker.openButton is empty"));
    EXPECT_TRUE(game.world.log().contains("ModePicker needs tileTemplate and tileHolder"));
}
