/*
 * Plays the shipped levels by tapping widgets at their canvas paths and reads the outcome from
 * shared state: the active panel, the time scale, the store, the listener volume and the sizes of
 * static events. One test walks through the panels of Level 1 and on into Level 2. The other
 * reloads Level 1 by its retry button and checks that the static events do not gather handlers
 * from scenes already left. Both depend on order, since a tap needs the panel that the tap before
 * it brought up.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartPanel.h"
#include "game/ui/UpgradeButtonController.h"
#include "tests/game/ui/ShippedGame.h"

using game::PanelManager;

TEST(LevelSession, APlayerPressesThroughEveryPanelOfALevelScene) {
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    EXPECT_TRUE(g.errors().empty()) << g.errors().front();
    EXPECT_TRUE(PanelManager::IsPanelActive<game::StartPanel>());

    g.tap("Canvas/Start Panel/Start Area");
    EXPECT_TRUE(PanelManager::IsPanelActive<game::GamePlayPanel>());
    g.tap("Canvas/Gameplay Panel/Pause Button");
    EXPECT_TRUE(PanelManager::IsPanelActive<game::PausePanel>());
    EXPECT_EQ(g.world.time().timeScale(), 0.0f);
    g.tap("Canvas/Pause Panel/Safe Area/Settings Button");
    EXPECT_TRUE(PanelManager::IsPanelActive<game::SettingsPanel>());
    g.tap("Canvas/Settings Panel/Card/Sound Button");
    EXPECT_EQ(g.world.store().getString(game::Data::Sound), "Disabled");
    g.tap("Canvas/Settings Panel/Card/Close Button");
    EXPECT_TRUE(PanelManager::IsPanelActive<game::PausePanel>());
    g.tap("Canvas/Pause Panel/Tap To Continue");
    EXPECT_TRUE(PanelManager::IsPanelActive<game::GamePlayPanel>());
    EXPECT_EQ(g.world.time().timeScale(), 1.0f);
    // Time runs again but the volume stays 0, because the sound was switched off in the settings
    // during the pause.
    EXPECT_EQ(engine::Audio::of(g.world).listenerVolume(), 0.0f);

    // The win comes from a direct call on the current scene's controller, so no run has to be
    // played to its end.
    game::GameController::instance->LevelCompleted();
    EXPECT_TRUE(PanelManager::IsPanelActive<game::LevelCompletedPanel>());
    g.tap("Canvas/Level Completed Panel/Safe Area/Next Button");
    EXPECT_EQ(g.world.scenes().activeSceneName(), "Level 2");
    EXPECT_EQ(g.world.store().getInt(game::Data::Level), 2);
}

TEST(LevelSession, StaticEventsKeepOneHandlerPerLiveSubscriberOverThreeLoads) {
    struct Watched {
        const char* name;
        // A plain function pointer is enough because the events are static and the lambdas capture
        // nothing.
        std::size_t (*size)();
        std::size_t base = 0;
    };
    Watched events[] = {
        {"OnNextLevelButtonPressed",
         [] { return game::LevelCompletedPanel::OnNextLevelButtonPressed.size(); }},
        {"OnPanelsInitialized", [] { return PanelManager::OnPanelsInitialized.size(); }},
        {"OnLevelRestart", [] { return game::GamePlayPanel::OnLevelRestart.size(); }},
        {"OnRestartButtonPressed",
         [] { return game::GameOverPanel::OnRestartButtonPressed.size(); }},
        {"OnHandLevelIncreaseBought",
         [] { return game::UpgradeButtonController::OnHandLevelIncreaseBought.size(); }},
    };
    // The bases are taken before the game exists. Static events outlive a world, so only their
    // growth is compared, not their size.
    for (Watched& e : events) {
        e.base = e.size();
    }
    const std::size_t moneyBase = game::GameController::OnTotalMoneyChanged.size();

    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE(load);
        for (const Watched& e : events) {
            // A handler left by the previous scene would make this 2 on the second pass. A size
            // below the base wraps round to a huge unsigned number and fails as well.
            EXPECT_EQ(e.size() - e.base, 1u) << e.name;  // the controller, or the start panel
        }
        // The start and gameplay panels, and every upgrade button on screen.
        std::size_t buttons = 0;
        for (auto* b : g.at("Canvas")->getComponentsInChildren<game::UpgradeButtonController>()) {
            // Buttons that are inactive or disabled are left out, as they are expected to hold no
            // subscription. With three live buttons the growth below must be 2 + 3 = 5.
            buttons += b->isActiveAndEnabled() ? 1 : 0;
        }
        EXPECT_GT(buttons, 0u);
        EXPECT_EQ(game::GameController::OnTotalMoneyChanged.size() - moneyBase, 2 + buttons);

        g.tap("Canvas/Start Panel/Start Area");
        g.tap("Canvas/Gameplay Panel/Retry Button");
        EXPECT_EQ(g.world.scenes().activeSceneName(), "Level 1");
        g.frames(1);  // the new scene's panels start up
    }
}
