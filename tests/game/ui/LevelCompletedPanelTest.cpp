/*
 * Checks the panel shown after a won level, whose picture bar grows by a third per level and
 * unlocks the next picture on every third one. The rig starts the shipped Level 1, writes the
 * wanted level and picture into the store and then declares the level won, so each test looks at a
 * panel that has just opened. The tests follow the bar, its text and the stored picture number
 * through saving, reopening and a disabled bar. The last one compares how money is written on
 * different panels.
 */
#include "game/ui/LevelCompletedPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/ui/PanelManager.h"
#include "tests/game/ui/ShippedGame.h"

using game::GameController;

namespace {

constexpr const char* kPicture = "Canvas/Level Completed Panel/Safe Area/Progress Slider/Picture";

// Level 1 of the shipped game won with `level` stored and picture `next` to unlock.
struct Won : test::ShippedGame {
    game::LevelCompletedPanel* panel = nullptr;

    Won(int level, int next, bool playBar = true) {
        EXPECT_TRUE(start("Level 1"));
        // Store and panel flag must be set before the win below, because the panel opens with it.
        // The scene stays Level 1 whatever level is stored.
        world.store().setInt(game::Data::Level, level);
        world.store().setInt(game::Data::CurrentCharacter, next);
        panel = game::PanelManager::GetPanel<game::LevelCompletedPanel>();
        panel->openLevelEndProgressSlider = playBar;
        tap("Canvas/Start Panel/Start Area");
        GameController::instance->LevelCompleted();
    }
    engine::Image& bar() { return *component<engine::Image>(kPicture); }
    std::string percent() {
        return component<engine::Text>(std::string(kPicture) + "/Percent")->text();
    }
    int unlocked() { return world.store().getInt(game::Data::CurrentCharacter); }
};

}  // namespace

TEST(LevelCompletedPanel, EveryThirdLevelUnlocksTheNextPicture) {
    struct Case {
        int level, next;
        float from, to;
        const char* percent;
        int nextAfter;
    };
    const float third = 1.0f / 3.0f;
    // The percentage is cut, not rounded: two thirds reads %66. Level 4 starts the next picture
    // from empty.
    const Case cases[] = {
        {1, 0, 0, third, "%33", 0},
        {2, 0, third, 2 * third, "%66", 0},
        {3, 0, 2 * third, 1, "UNLOCKED", 1},
        {4, 1, 0, third, "%33", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Won w(c.level, c.next);
        EXPECT_NEAR(w.bar().fillAmount(), c.from + 0.01f, 1e-4f);  // the first step is at once
        // The picture stays the one being unlocked, even at level 3, where the stored number has
        // already moved on to 1.
        EXPECT_EQ(w.bar().sprite(), w.panel->progressSliderImages[c.next]);
        EXPECT_EQ(w.percent(), c.percent);
        EXPECT_EQ(w.unlocked(), c.nextAfter);
        w.seconds(1.2f);  // 34 steps fill a third; each wait of 0.025 s takes two frames
        // Steps of 0.01 do not divide a third evenly, so the bar may end up to one step beyond its
        // target: 34 steps make 0.34. They take 68 frames, about 1.13 s.
        EXPECT_GE(w.bar().fillAmount(), c.to - 1e-4f);
        EXPECT_LE(w.bar().fillAmount(), c.to + 0.0101f);
    }
}

TEST(LevelCompletedPanel, TheUnlockIsSavedTheMomentThePanelShowsIt) {
    Won w(3, 0);
    EXPECT_EQ(w.unlocked(), 1);
    // Saved, not waiting for the next-level button: quitting here keeps the reward.
    EXPECT_FALSE(w.world.store().hasUnflushedChanges());
    EXPECT_EQ(w.world.store().getInt(game::Data::Level), 3);
}

TEST(LevelCompletedPanel, ShowingItAgainAfterTheSettingsCountsTheUnlockOnce) {
    Won w(3, 0);
    w.seconds(1.0f);
    // Going to the settings and back shows the panel a second time for the same win; counting
    // again would store 2 and change the picture.
    w.tap("Canvas/Level Completed Panel/Safe Area/Settings Button");
    w.tap("Canvas/Settings Panel/Card/Close Button");
    EXPECT_TRUE(game::PanelManager::IsPanelActive<game::LevelCompletedPanel>());
    EXPECT_EQ(w.unlocked(), 1);
    EXPECT_EQ(w.bar().sprite(), w.panel->progressSliderImages[0]);
    EXPECT_EQ(w.percent(), "UNLOCKED");
}

TEST(LevelCompletedPanel, WithoutTheBarNothingIsUnlocked) {
    Won w(3, 0, false);
    EXPECT_FALSE(w.at("Canvas/Level Completed Panel/Safe Area/Progress Slider")->activeSelf());
    EXPECT_EQ(w.unlocked(), 0);
}

TEST(LevelEndPanels, TheGameOverPanelShowsMoneyInFullWhereTheOthersAbbreviate) {
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    g.world.store().setFloat(game::Data::TotalCurrency, 1500.0f);
    // Adding nothing keeps the total at 1500 while the start panel's label takes it up.
    GameController::instance->SetCollectable(0.0f);
    EXPECT_EQ(g.component<engine::Text>("Canvas/Start Panel/Money/Amount")->text(), "1.5K");
    g.tap("Canvas/Start Panel/Start Area");
    GameController::instance->GameOver();
    EXPECT_EQ(g.component<engine::Text>("Canvas/Game Over Panel/Safe Area/Money/Amount")->text(),
              "1500");
    EXPECT_EQ(g.component<engine::Text>("Canvas/Game Over Panel/Level")->text(), "Level 1");
}
