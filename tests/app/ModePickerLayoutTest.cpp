// The mode picker's texts fit their boxes over the start panel and the menu, with
// every name the game gives a mode written on its tile: the picker is an overlay
// of its own, outside the panel manager the layout check walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LayoutScanner.h"
#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlyphWriter.h"
#include "engine/ui/Text.h"
#include "game/ui/ModePicker.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

// The scanner's problems inside the picker.
std::vector<std::string> pickerProblems(test::ShippedGame& game) {
    engine::FontAtlas font;
    engine::GlyphWriter glyphs{font};
    app::LayoutScanner scanner{glyphs};
    std::vector<std::string> out;
    for (const app::LayoutProblem& p : scanner.scan(game.world)) {
        if (p.path.find("Mode Picker") != std::string::npos) {
            out.push_back(p.path + ": " + p.what);
        }
    }
    return out;
}

}  // namespace

TEST(ModePickerLayout, EveryModeNameFitsItsTileOverTheStartPanelAndTheMenu) {
    const struct {
        const char* scene;
        const char* button;
    } screens[] = {{"Level 1", "Canvas/Start Panel/Modes Button"},
                   {"Menu", "Canvas/Main Menu Panel/Modes Button"}};
    const char* names[] = {"Gun Runner", "Arcade Idle", "Merge Clicker", "Merge Gates",
                           "Merge Runner"};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.scene);
        test::ShippedGame game;
        ASSERT_TRUE(game.start(screen.scene));
        game.tap(screen.button);
        auto* picker = game.component<game::ModePicker>("Canvas/Mode Picker");
        ASSERT_TRUE(picker != nullptr && !picker->tiles().empty());
        engine::SceneObject& tile = *picker->tiles()[0].get();
        tile.transform().find("Current")->object().setActive(true);
        auto* label = tile.transform().find("Name")->object().getComponent<engine::Text>();
        for (const char* name : names) {
            label->setText(name);
            EXPECT_EQ(pickerProblems(game), std::vector<std::string>{}) << name;
        }
    }
}
