/*
 * Walks the shipped game through its start, gameplay, level-completed and settings panels and
 * checks the layout of each. A shared helper takes the widgets' paths, reads their screen
 * rectangles and expects them active, inside the portrait screen and clear of one another. The
 * panels are visited in playing order, since a widget has to be showing when it is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIRect.h"
#include "game/core/GameController.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

// The comparisons are strict, so widgets that merely touch do not overlap: one from 0 to 100 and
// one starting at 100 are fine.
bool overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool onScreen(const engine::PixelRect& r) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= 1080 && r.y + r.height <= 1920;
}

// Every widget at `paths` is on the portrait screen and none covers another.
void expectTidy(test::ShippedGame& g, const std::vector<std::string>& paths) {
    std::vector<engine::PixelRect> rects;
    for (const std::string& path : paths) {
        auto* rect = g.component<engine::UIRect>(path);
        // A missing widget ends this helper early, skipping the overlap check, but the calling
        // test goes on.
        ASSERT_NE(rect, nullptr) << path;
        EXPECT_TRUE(g.at(path)->activeInHierarchy()) << path;
        rects.push_back(rect->screenRect());
        EXPECT_TRUE(onScreen(rects.back())) << path;
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Starting after i compares each pair once and no widget with itself; four widgets make
        // six pairs.
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(overlap(rects[i], rects[j])) << paths[i] << " covers " << paths[j];
        }
    }
}

}  // namespace

TEST(LevelLayout, EveryPanelFitsThePortraitScreenWithoutCoveredControls) {
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    expectTidy(g, {"Canvas/Start Panel/Settings Button", "Canvas/Start Panel/Money",
                   "Canvas/Start Panel/Level", "Canvas/Start Panel/Hint",
                   "Canvas/Start Panel/Hand Slider Holder/Hand Evolve Slider",
                   "Canvas/Upgrade Panel/Buttons"});

    g.tap("Canvas/Start Panel/Start Area");
    const std::string play = "Canvas/Gameplay Panel/";
    expectTidy(g, {play + "Retry Button", play + "Pause Button", play + "Level", play + "Money",
                   play + "Level Slider", play + "Hand Slider Home/Hand Evolve Slider"});
    const engine::PixelRect retry =
        g.component<engine::UIRect>(play + "Retry Button")->screenRect();
    const engine::PixelRect pause =
        g.component<engine::UIRect>(play + "Pause Button")->screenRect();
    // The middle of the 1080 wide screen is 540, and y grows upwards, so a large y is near the
    // top.
    EXPECT_TRUE(retry.x < 540 && retry.y > 1600);  // the top-left corner
    EXPECT_TRUE(pause.x > 540 && pause.y > 1600);  // the top-right corner

    game::GameController::instance->LevelCompleted();
    const std::string won = "Canvas/Level Completed Panel/Safe Area/";
    expectTidy(g, {won + "Title", won + "Level", won + "Money", won + "Progress Slider",
                   won + "Next Button", won + "Settings Button", "Canvas/Upgrade Panel/Buttons"});

    g.tap(won + "Settings Button");
    const std::string card = "Canvas/Settings Panel/Card/";
    expectTidy(g, {card + "Title", card + "Sound Button", card + "Vibration Button",
                   card + "Close Button"});
}
