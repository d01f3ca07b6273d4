// The shipped panels under a notch: the session of assets/scripts/safe_area.script
// played as `holster --safe-area 0,0,1080,1800` plays it, and the top rows and
// bottom buttons of every panel measured against the safe area.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/SafeAreaOption.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "engine/ui/UIRect.h"
#include "game/core/GameController.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/PanelManager.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

// The y axis starts at the bottom of the screen, so a height of 1800 out of 1920 leaves out the
// top 120 rows.
const engine::PixelRect kNotched{0, 0, 1080, 1800};  // a notch 120 pixels tall

// True when `inner` lies inside `outer` (edges included).
bool inside(const engine::PixelRect& inner, const engine::PixelRect& outer) {
    // Compares without a tolerance, so a rect that ends exactly on the border passes and one that
    // goes past it by a fraction fails.
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

TEST(SafeAreaSession, TheScriptShowsTheFittedAnchors) {
    engine::HeadlessGame game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes);
    game.world().log().setStderr(false);
    std::string problem;
    // Set before the script runs, so the panels it queries are already fitted to the notch.
    ASSERT_TRUE(app::SafeAreaOption::apply(game.world(), kNotched, problem)) << problem;
    std::ostringstream out;
    engine::ScriptSession session(game.world(), out, game.firstScene());
    auto failed = session.runFile(HOLSTER_SOURCE_DIR "/assets/scripts/safe_area.script");
    ASSERT_FALSE(failed) << failed->message();
    // The pause panel is fitted through a child named Safe Area, not as a whole, because its veil
    // has to reach the screen's edges; the other three are fitted themselves.
    const std::vector<std::string> fitted = {"Canvas/Start Panel", "Canvas/Upgrade Panel",
                                             "Canvas/Gameplay Panel",
                                             "Canvas/Pause Panel/Safe Area"};
    for (const std::string& path : fitted) {
        // 0.9375 is 1800 / 1920, the top of the safe area as a share of the screen. Path,
        // component, field and value are matched as one piece of text, which ties the value to its
        // object but also depends on the order of the keys and on how the numbers are written.
        EXPECT_NE(out.str().find("\"path\":\"" + path +
                                 "\",\"component\":\"UIRect\",\"field\":\"anchorMax\","
                                 "\"value\":[1.0,0.9375]"),
                  std::string::npos)
            << path << " in\n"
            << out.str();
    }
    EXPECT_NE(out.str().find("\"path\":\"Canvas/Pause Panel/Tap To Continue\",\"component\":"
                             "\"UIRect\",\"field\":\"anchorMax\",\"value\":[1.0,1.0]"),
              std::string::npos)
        << "the veil stays on the whole screen";
}

TEST(SafeAreaSession, EveryPanelsTopRowAndBottomButtonsStayInsideTheSafeArea) {
    test::ShippedGame g;
    engine::Screen::of(g.world).setSafeArea(kNotched);
    ASSERT_TRUE(g.start("Level 1"));
    // ASSERT_NE returns from the lambda alone: a missing object ends its own list of paths, and
    // the test goes on with the next panel.
    auto expectInside = [&](const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            auto* rect = g.component<engine::UIRect>(path);
            ASSERT_NE(rect, nullptr) << path;
            EXPECT_TRUE(inside(rect->screenRect(), kNotched)) << path;
        }
    };
    expectInside({"Canvas/Start Panel/Settings Button", "Canvas/Start Panel/Money",
                  "Canvas/Start Panel/Level", "Canvas/Upgrade Panel/Buttons"});
    // The tap leaves the start panel for play; each group of paths is measured after the step that
    // brings up its panel.
    g.tap("Canvas/Start Panel/Start Area");
    expectInside({"Canvas/Gameplay Panel/Retry Button", "Canvas/Gameplay Panel/Pause Button",
                  "Canvas/Gameplay Panel/Level", "Canvas/Gameplay Panel/Level Slider"});
    // Ends the level by a direct call instead of playing it through, then lets a second of game
    // time pass before measuring.
    game::GameController::instance->LevelCompleted();
    g.seconds(1);
    const std::string won = "Canvas/Level Completed Panel/";
    expectInside({won + "Safe Area/Settings Button", won + "Safe Area/Money",
                  won + "Safe Area/Next Button"});
    // The shade is the counterpart of the fitted rows: it keeps the full 1920 while its panel's
    // buttons stay below 1800.
    EXPECT_EQ(g.component<engine::UIRect>(won + "Shade")->screenRect(),
              (engine::PixelRect{0, 0, 1080, 1920}))
        << "the shade covers the notch too";
    game::PanelManager::ShowPanel<game::GameOverPanel>(false, true);
    g.frames(1);
    expectInside({"Canvas/Game Over Panel/Safe Area/Settings Button",
                  "Canvas/Game Over Panel/Safe Area/Money"});
    EXPECT_TRUE(g.errors().empty());
}
