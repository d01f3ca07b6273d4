/*
 * Tests how the panel manager picks the current panel, keeps a history for overlays and finds
 * panels by type or by role. Most tests build a LevelRig, whose constructor already runs the frame
 * in which the panels start up, and then call the static ShowPanel, IsPanelActive and GetPanel or
 * a panel's own button handlers. The results are read from the manager's _currentPanel and
 * _history. Showing a panel can push the one it replaces onto the history, and closing an overlay
 * takes it off again.
 */
#include "game/ui/PanelManager.h"

#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "tests/game/ui/LevelRig.h"

using game::PanelManager;
using test::LevelRig;
using test::Starting;

namespace {

// A gameplay panel of another game mode.
class ModeGamePlayPanel final : public game::GamePlayPanel {
    // Adds no behaviour of its own, so whatever the manager finds it by comes from the base class.
    ENGINE_COMPONENT(ModeGamePlayPanel)
};

enum class Screen { Start, Gameplay, Pause, Settings };

// Turns a table value into the matching template call, since a panel type cannot be stored in a
// table row.
bool isCurrent(Screen s) {
    switch (s) {
        case Screen::Start:
            return PanelManager::IsPanelActive<game::StartPanel>();
        case Screen::Gameplay:
            return PanelManager::IsPanelActive<game::GamePlayPanel>();
        case Screen::Pause:
            return PanelManager::IsPanelActive<game::PausePanel>();
        case Screen::Settings:
            return PanelManager::IsPanelActive<game::SettingsPanel>();
    }
    return false;
}

}  // namespace

TEST(PanelManager, OverlaysReturnThroughTheHistory) {
    LevelRig rig;
    // The first argument decides whether the replaced panel is remembered. With false the start
    // panel is dropped, which is why the first step below counts 1 and not 2.
    PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
    struct Step {
        const char* press;
        void (*action)(LevelRig&);
        Screen current;
        std::size_t history;
    };
    // Pausing pushes the gameplay panel (1) and opening the settings pushes the pause panel (2).
    // Closing then goes back to the pause panel (1) and continuing to gameplay (0).
    const Step steps[] = {
        {"pause", [](LevelRig& r) { r.gamePlay->PauseButtonClicked(); }, Screen::Pause, 1},
        {"settings", [](LevelRig& r) { r.pause->SettingButtonClicked(); }, Screen::Settings, 2},
        {"close", [](LevelRig& r) { r.settings->CloseButtonClicked(); }, Screen::Pause, 1},
        {"continue", [](LevelRig& r) { r.pause->TapToContinueButtonClicked(); }, Screen::Gameplay,
         0},
    };
    // The steps share one rig and build on each other, so their order matters.
    for (const Step& s : steps) {
        s.action(rig);
        EXPECT_TRUE(isCurrent(s.current)) << s.press;
        EXPECT_EQ(rig.manager->_history.size(), s.history) << s.press;
        EXPECT_TRUE(rig.manager->_currentPanel->object().activeSelf()) << s.press;
    }
    EXPECT_FALSE(rig.pause->object().activeSelf());
    EXPECT_FALSE(rig.settings->object().activeSelf());
}

TEST(PanelManager, ClosingTheSettingsOpenedFromTheStartPanelShowsItAgain) {
    LevelRig rig;
    // Attached after the rig's start-up frame, so the first showing of the start panel is not
    // counted and the 1 below is the return from the settings.
    test::RaiseCounter shown(game::StartPanel::OnStartPanelShown);
    rig.start->SettingButtonClicked();
    EXPECT_FALSE(rig.start->object().activeSelf());
    rig.settings->CloseButtonClicked();
    EXPECT_TRUE(isCurrent(Screen::Start));
    EXPECT_EQ(shown.count, 1);
    EXPECT_TRUE(rig.manager->_history.empty());
    EXPECT_EQ(rig.world.time().timeScale(), 1.0f);
}

TEST(PanelManager, AnApplicationPauseOpensThePausePanelOnlyDuringRunningGameplay) {
    struct Case {
        const char* name;
        Starting starting;
        bool promptShown;
        Screen current;
        bool stopped;  // time scale 0 before the pause
        bool pausing;
        bool opens;
        bool promptAfter;
    };
    // The flag matters just for a level that starts on gameplay. With the flag unset, the pause
    // sets it and opens nothing; with it set, the panel opens. A level that went through the start
    // panel opens the pause panel and leaves the flag unset.
    const Case cases[] = {
        {"gameplay", Starting::Start, false, Screen::Gameplay, false, true, true, false},
        {"tracking prompt", Starting::Gameplay, false, Screen::Gameplay, false, true, false, true},
        {"after the prompt", Starting::Gameplay, true, Screen::Gameplay, false, true, true, true},
        {"time stopped", Starting::Start, false, Screen::Gameplay, true, true, false, false},
        {"pause panel", Starting::Start, false, Screen::Pause, false, true, false, false},
        {"settings panel", Starting::Start, false, Screen::Settings, false, true, false, false},
        {"resume", Starting::Start, false, Screen::Gameplay, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRig rig(c.starting);
        game::Data::SetBool(rig.world, game::Data::AppTrackingTransparencyShown, c.promptShown);
        PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
        if (c.current == Screen::Pause) {
            rig.gamePlay->PauseButtonClicked();
        } else if (c.current == Screen::Settings) {
            // The handler is called while the gameplay panel is still current, so the settings
            // open without the pause panel having been shown.
            rig.pause->SettingButtonClicked();
        }
        if (c.stopped) {
            // Stops time without changing the panel, which separates the time check from the panel
            // check.
            rig.world.time().setTimeScale(0.0f);
        }
        // Taken after the set-up, because opening an overlay has already added to the history. The
        // check below is on the change: 0 to 1 when gameplay is paused, but 1 to 1 when the pause
        // panel is already up.
        const std::size_t history = rig.manager->_history.size();

        rig.world.setApplicationPaused(c.pausing);
        // In the "pause panel" case nothing opens, yet the pause panel is current because it was
        // so before.
        EXPECT_EQ(isCurrent(Screen::Pause), c.opens || c.current == Screen::Pause);
        EXPECT_EQ(rig.manager->_history.size(), history + (c.opens ? 1 : 0));
        EXPECT_EQ(game::Data::GetBool(rig.world, game::Data::AppTrackingTransparencyShown, false),
                  c.promptAfter);
    }
}

TEST(PanelManager, ShowingATypeShowsEveryPanelOfItInListOrder) {
    LevelRig rig;
    PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
    engine::SceneObject& other = rig.world.createObject("Second Game Over Panel");
    auto& second = other.addComponent<game::GameOverPanel>();
    // Hidden by hand, as the manager's start-up has already run and did not know this panel.
    other.setActive(false);
    rig.manager->_panels.emplace_back(&second);

    // Both game over panels are shown in turn. The first pushes the gameplay panel, then the
    // second pushes the first and hides it, leaving two entries and the later panel current.
    PanelManager::ShowPanel<game::GameOverPanel>(true, true);
    EXPECT_EQ(rig.manager->_currentPanel.get(), &second);
    ASSERT_EQ(rig.manager->_history.size(), 2u);
    EXPECT_EQ(rig.manager->_history[0].get(), rig.gamePlay);
    EXPECT_EQ(rig.manager->_history[1].get(), rig.gameOver);
    EXPECT_FALSE(rig.gameOver->object().activeSelf());
    EXPECT_TRUE(other.activeSelf());
}

TEST(PanelManager, WithoutAStartingPanelNothingIsCurrent) {
    LevelRig rig(Starting::None);
    EXPECT_FALSE(PanelManager::IsPanelActive<game::GamePlayPanel>());
    EXPECT_EQ(rig.manager->_currentPanel.get(), nullptr);
    // Start-up hides the listed panels even when there is none to show afterwards.
    for (const engine::Ref<game::Panel>& panel : rig.manager->_panels) {
        EXPECT_FALSE(panel->object().activeSelf()) << panel->object().name();
    }
}

TEST(PanelManager, APanelOfAnotherModeAnswersForItsBaseTypeAndServesItsRole) {
    engine::World world;
    engine::SceneObject& ui = world.createObject("UI");
    auto& manager = ui.addComponent<PanelManager>();
    auto& mode =
        world.createObject("Mode Panel", &ui.transform()).addComponent<ModeGamePlayPanel>();
    // Listed before the first frame, so that the manager's start-up includes it.
    manager._panels.emplace_back(&mode);
    world.runFrame();
    EXPECT_EQ(PanelManager::GetPanel<game::GamePlayPanel>(), &mode);
    EXPECT_EQ(PanelManager::GetPanel(game::Panel::gamePlayPanel), &mode);
    // The lookup goes by what the object is, so any base type of the panel finds it, not just its
    // panel class.
    EXPECT_EQ(PanelManager::GetPanel<game::CoinCounter>(), &mode);
    PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
    EXPECT_TRUE(PanelManager::IsPanelActive<game::GamePlayPanel>());
    EXPECT_TRUE(PanelManager::IsPanelActive(game::Panel::gamePlayPanel));
}

// Roles are bit flags, so one question can name several panels. When the last lookup asks for game
// over or gameplay, it gets the gameplay panel, which stands earlier in the rig's list.
TEST(PanelManager, MainPanelsAreFoundTestedAndShownByTheirRole) {
    LevelRig rig;
    using game::Panel;
    const std::pair<Panel::SidePanels, Panel*> cases[] = {
        {Panel::startPanel, rig.start},
        {Panel::gamePlayPanel, rig.gamePlay},
        {Panel::levelCompletedPanel, rig.levelCompleted},
        {Panel::gameOverPanel, rig.gameOver},
    };
    for (const auto& [role, panel] : cases) {
        SCOPED_TRACE(panel->object().name());
        EXPECT_EQ(PanelManager::GetPanel(role), panel);
        PanelManager::ShowPanel(role, false, true);
        EXPECT_EQ(rig.manager->_currentPanel.get(), panel);
        EXPECT_TRUE(PanelManager::IsPanelActive(role));
        // Flips the role within the four main bits, so a role of 2 gives 13. The current panel
        // must not answer to any of the other three.
        EXPECT_FALSE(PanelManager::IsPanelActive(Panel::SidePanels(~role & 15)));
    }
    // Flags select any of their panels; overlays play no role.
    EXPECT_EQ(
        PanelManager::GetPanel(Panel::SidePanels(Panel::gameOverPanel | Panel::gamePlayPanel)),
        rig.gamePlay);
    // A role of 0 shares no bit with any flag, so a lookup by main role cannot match an overlay.
    EXPECT_EQ(rig.pause->role(), 0);
    EXPECT_EQ(rig.settings->role(), 0);
}
