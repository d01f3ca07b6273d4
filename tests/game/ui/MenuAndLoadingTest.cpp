/*
 * Checks the two ways into a level: the loading screen, which goes on by itself, and the menu,
 * which waits for a press. Both take the level number from the store, so it is set before the
 * scene starts. The bar's curve is tested without a world.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/ui/LoadingBar.h"
#include "game/ui/PlayButton.h"
#include "tests/game/ui/ShippedGame.h"

TEST(LoadingBar, FillsFromItsStartMostOfTheWayInItsTimeThenCreepsTowardsFull) {
    game::LoadingBar bar;
    bar.duration = 2.0f;
    struct Case {
        float seconds, fill;
    };
    // The numbers fit an ease-out to 0.9, as 0.2 + 0.7 * 0.75 = 0.725 at half time, then an
    // exponential approach, as 0.9 + 0.1 * (1 - 1/e) = 0.96321 at twice the time.
    for (Case c : {Case{0, 0.2f}, Case{1, 0.725f}, Case{2, 0.9f}, Case{4, 0.96321f}}) {
        EXPECT_NEAR(bar.FillAt(c.seconds), c.fill, 1e-4f) << c.seconds;
    }
    EXPECT_LT(bar.FillAt(10), 1.0f);
}

TEST(LoadingScreen, ShowsItsBarFillingThenOpensTheStoredLevel) {
    test::ShippedGame g;
    g.world.store().setInt("Level", 3);
    ASSERT_TRUE(g.start("Loading"));
    auto* fill = g.component<engine::Image>("Canvas/Loading Bar/Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_GT(fill->fillAmount(), 0.0f);
    g.frames(2);
    EXPECT_EQ(g.world.scenes().activeSceneName(), "Level 3");
    EXPECT_TRUE(g.errors().empty());
}

TEST(MenuScreen, WaitsForThePlayButtonThenOpensTheStoredLevel) {
    test::ShippedGame g;
    g.world.store().setInt("Level", 12);
    ASSERT_TRUE(g.start("Menu"));
    g.frames(30);
    EXPECT_EQ(g.world.scenes().activeSceneName(), "Menu");
    g.tap("Canvas/Main Menu Panel/Play Button");
    g.frames(1);
    // The stored 12 opens Level 2, so the stored number can differ from the scene's.
    EXPECT_EQ(g.world.scenes().activeSceneName(), "Level 2");
    EXPECT_TRUE(g.errors().empty());
}

TEST(MenuScreen, APlayButtonWithoutARouterSaysSo) {
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Menu"));
    auto* play = g.component<game::PlayButton>("Canvas/Main Menu Panel/Play Button");
    ASSERT_NE(play, nullptr);
    play->levelController = nullptr;
    play->Play();
    ASSERT_EQ(g.errors().size(), 1u);
    EXPECT_NE(g.errors()[0].find("levelController is empty"), std::string::npos);
}
