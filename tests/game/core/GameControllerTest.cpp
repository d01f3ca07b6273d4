/*
 * Drives the game controller through level changes, panel flow and the banking of collected money.
 * Tests use either a small rig around one controller or the shipped game with its real scenes, act
 * through controller calls, step whole frames, and then look at the settings store, the active
 * panel and the scene. Money is banked by a delayed step, so those tests count frames at 60 a
 * second. Panel events, the progress bar value and the controller instance are static and shared
 * between tests, which is why some tests take a baseline or reset a value.
 */
#include "game/core/GameController.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/core/RunnerGameController.h"
#include "game/ui/LevelSliderController.h"
#include "tests/game/ui/LevelRig.h"
#include "tests/game/ui/ShippedGame.h"

using game::GameController;
using game::PanelManager;

// ==== Level routing ====

TEST(GameControllerRouting, TheNextLevelCyclesThroughTheTenLevelScenesOfTheBuild) {
    struct Case {
        int stored;
        const char* scene;
        const char* line;
    };
    // The stored level goes up by one first, and the scene follows from the new number: 1 becomes
    // 2 and loads Level 2, 10 becomes 11 and wraps to Level 1, 19 becomes 20 and loads Level 10.
    // The two new levels that are multiples of ten log the Check 1 line, the others Check 2.
    const Case cases[] = {
        {1, "Level 2", "Check 2: Real Level - 2 , Scene Count - 12 "},
        {9, "Level 10", "Check 1: Real Level - 10 , Scene Count - 12 "},
        {10, "Level 1", "Check 2: Real Level - 1 , Scene Count - 12 "},
        {19, "Level 10", "Check 1: Real Level - 10 , Scene Count - 12 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        test::ShippedGame g;
        ASSERT_EQ(g.world.scenes().sceneCount(), 12);
        // None of the expected scenes is Level 3, so a load that never happened cannot pass.
        ASSERT_TRUE(g.start("Level 3"));
        g.world.store().setInt(game::Data::Level, c.stored);
        // The stored 10 and the session's 5 must be joined into 15 and flushed as part of loading
        // the next level.
        g.world.store().setFloat(game::Data::TotalCurrency, 10.0f);
        GameController::instance->sessionCurrency->Value = 5.0f;

        GameController::instance->LoadNextLevel();
        g.frames(1);
        EXPECT_EQ(g.world.scenes().activeSceneName(), c.scene);
        EXPECT_EQ(g.world.store().getInt(game::Data::Level), c.stored + 1);
        EXPECT_EQ(g.world.store().getFloat(game::Data::TotalCurrency), 15.0f);
        EXPECT_FALSE(g.world.store().hasUnflushedChanges());
        bool logged = false;
        for (const engine::LogEntry& e : g.world.log().entries()) {
            logged = logged || e.message == c.line;
        }
        EXPECT_TRUE(logged) << c.line;
    }
}

TEST(GameControllerRouting, ABuildWithoutLevelScenesIsReportedInsteadOfDividingByZero) {
    test::LevelRig rig;
    // Twelve scenes give ten level scenes, so a list of two leaves none to cycle through. No scene
    // may be pending afterwards.
    rig.world.scenes().setBuildList({"Loading", "Menu"});
    rig.controller->LoadNextLevel();
    EXPECT_FALSE(rig.world.scenes().pending().has_value());
    EXPECT_TRUE(rig.world.log().contains("the build list holds 2 scenes"));
    EXPECT_EQ(rig.store().getInt(game::Data::Level), 2);  // the level and the money still move on
}

// ==== Level flow ====

TEST(GameControllerFlow, ALevelCompletesOnlyFromGameplayAndOnlyOnce) {
    test::LevelRig rig;
    test::RaiseCounter shown(game::LevelCompletedPanel::OnLevelCompletedPanelShown);
    // Starts above zero so that emptying the bar on completion can be seen.
    game::LevelSliderController::value = 3.0f;

    rig.controller->LevelCompleted();  // on the start panel: ignored
    EXPECT_TRUE(PanelManager::IsPanelActive<game::StartPanel>());
    EXPECT_EQ(rig.store().getInt(game::Data::TutorialPlayed), 0);

    PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
    rig.controller->LevelCompleted();
    rig.controller->LevelCompleted();  // a second finish contact
    EXPECT_TRUE(PanelManager::IsPanelActive<game::LevelCompletedPanel>());
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(rig.store().getInt(game::Data::TutorialPlayed), 1);
    EXPECT_EQ(game::LevelSliderController::value, 0.0f);
    EXPECT_EQ(rig.store().getInt(game::Data::Level), 1);  // advanced by the next-level button

    // Filled again because completion emptied it. Game over is then called from the completed
    // panel, so unlike completion it does not need the gameplay panel.
    game::LevelSliderController::value = 3.0f;
    rig.controller->GameOver();
    EXPECT_TRUE(PanelManager::IsPanelActive<game::GameOverPanel>());
    EXPECT_EQ(game::LevelSliderController::value, 0.0f);
}

TEST(GameControllerFlow, InSameSceneModeALevelAdvancesTheStoredLevelWithoutAPanel) {
    // The false selects same-scene mode. Completion then moves the stored level from 1 to 2 and
    // flushes it at once, where the panel mode leaves that to the next-level button.
    test::LevelRig rig(test::Starting::Gameplay, false);
    rig.controller->LevelCompleted();
    EXPECT_TRUE(PanelManager::IsPanelActive<game::GamePlayPanel>());
    EXPECT_EQ(rig.store().getInt(game::Data::Level), 2);
    EXPECT_FALSE(rig.store().hasUnflushedChanges());
    EXPECT_EQ(rig.store().getInt(game::Data::TutorialPlayed), 0);
}

TEST(GameControllerFlow, ADuplicateControllerRemovesItselfAndItsSubscriptions) {
    // The event is static and may already have subscribers, so the test counts from what it finds.
    const std::size_t before = game::LevelCompletedPanel::OnNextLevelButtonPressed.size();
    engine::World world;
    world.log().setStderr(false);
    auto& first = world.createObject("First").addComponent<game::RunnerGameController>();
    auto& second = world.createObject("Second").addComponent<game::RunnerGameController>();
    // Both controllers subscribe as soon as they are added; the duplicate takes itself out during
    // the frame that follows.
    EXPECT_EQ(game::LevelCompletedPanel::OnNextLevelButtonPressed.size(), before + 2);
    world.runFrame();
    EXPECT_EQ(GameController::instance.get(), &first);
    EXPECT_EQ(GameController::instance.as<game::RunnerGameController>(), &first);
    EXPECT_EQ(world.find("Second")->getComponent<game::RunnerGameController>(), nullptr);
    (void)second;
    // All four events are compared with the one baseline taken from the first, so they must have
    // had equally many subscribers when the test began.
    for (std::size_t n :
         {game::LevelCompletedPanel::OnNextLevelButtonPressed.size(),
          PanelManager::OnPanelsInitialized.size(), game::GamePlayPanel::OnLevelRestart.size(),
          game::GameOverPanel::OnRestartButtonPressed.size()}) {
        EXPECT_EQ(n, before + 1);
    }
}

// ==== Money ====

TEST(GameControllerMoney, MoneyIsBankedAfterItsDelayAndHalfASecondOfRealTimeEvenWhilePaused) {
    test::LevelRig rig;
    test::RaiseCounter changed(GameController::OnTotalMoneyChanged);
    test::RaiseCounter collected(GameController::OnCollectableCollected);
    rig.store().setInt("IncomeLevel", 2);
    engine::SceneObject& obstacle = rig.world.createObject("Obstacle");
    obstacle.transform().setPosition({1, 0, 20});
    // With game time stopped, only a wait that counts real time can reach the bank step.
    rig.world.time().setTimeScale(0.0f);  // under the pause panel

    // The 0.4 s delay passed here and the fixed half second add up to 0.9 s. Checking on frame 53
    // and again on frame 54 pins the bank step to a single frame.
    rig.controller->Collect(&obstacle, 3, 0.4f, true, true);
    EXPECT_EQ(collected.count, 1);  // at once
    rig.frames(53);                 // 0.9 s is 54 frames
    EXPECT_EQ(rig.banked(), 0.0f);
    rig.frames(1);
    EXPECT_EQ(rig.banked(), 3.0f);
    EXPECT_FALSE(rig.store().hasUnflushedChanges());
    EXPECT_EQ(changed.count, 1);

    engine::SceneObject* shown = rig.world.find("Popup");
    ASSERT_NE(shown, nullptr);
    // The amount banked, not the income multiplier (1.2 at this income level).
    EXPECT_EQ(shown->transform().child(0).object().getComponent<engine::TextMesh>()->text(), "+3");
    EXPECT_NEAR(shown->transform().eulerAngles().x, 24.08f, 1e-3f);
    rig.frames(1);
    EXPECT_EQ(rig.world.find("Obstacle"), nullptr);
}

// With no delay the popup appears at the bank step on frame 30, at the pickup's own height of 1.
// It climbs about 1.5 units over the next 29 frames and is gone on frame 60, half a second after
// it appeared.
TEST(GameControllerMoney, ThePopupRisesOverTheCollectedObjectAndGoes) {
    test::LevelRig rig;
    engine::SceneObject& pickup = rig.world.createObject("Pickup");
    pickup.transform().setPosition({0, 1, 10});
    rig.controller->Collect(&pickup, 1, 0.0f, true, true);
    rig.frames(30);
    engine::SceneObject* shown = rig.world.find("Popup");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform().position().y, 1.0f);
    rig.frames(29);
    EXPECT_NEAR(shown->transform().position().y, 2.5f, 0.01f);
    rig.frames(1);
    EXPECT_EQ(rig.world.find("Popup"), nullptr);
}

TEST(GameControllerMoney, ThePopupShowsTheAmountBankedInTheCompactFormat) {
    struct Case {
        float amount;
        const char* text;
    };
    const Case cases[] = {{5, "+5"}, {3, "+3"}, {1.2f, "+1.2"}, {1500, "+1.5K"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::LevelRig rig;
        // Raises the income level so that an income multiplier wrongly applied to the popup or to
        // the banked sum would show.
        rig.store().setInt("IncomeLevel", 4);
        engine::SceneObject& source = rig.world.createObject("Source");
        rig.controller->Collect(&source, c.amount, 0.0f, true, true);
        rig.frames(30);
        engine::SceneObject* shown = rig.world.find("Popup");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->transform().child(0).object().getComponent<engine::TextMesh>()->text(),
                  c.text);
        EXPECT_NEAR(rig.banked(), c.amount, 1e-3f);
    }
}

TEST(GameControllerMoney, TwoPickupsInOneFrameBankTwoAmounts) {
    test::LevelRig rig;
    test::RaiseCounter changed(GameController::OnTotalMoneyChanged);
    engine::SceneObject& a = rig.world.createObject("A");
    engine::SceneObject& b = rig.world.createObject("B");
    rig.controller->Collect(&a, 2, 1, true, true);
    rig.controller->Collect(&b, 5, 1, true, true);
    // A delay of 1 s plus the half second is 90 frames. Each pickup has its own wait, so neither
    // replaces the other: 2 and 5 arrive as two changes and a total of 7.
    rig.frames(90);
    EXPECT_EQ(rig.banked(), 7.0f);
    EXPECT_EQ(changed.count, 2);
}

TEST(GameControllerMoney, ARestartKeepsBankedMoneyAndMoneyStillOnItsWay) {
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    engine::SceneObject& early = g.world.createObject("Early");
    GameController::instance->Collect(&early, 4, 0, true, true);
    g.seconds(1);
    engine::SceneObject& late = g.world.createObject("Late");
    // Collected in the same frame as the restart, so its half-second wait is still open when the
    // scene reloads. The total stays at 4 right after the reload and reaches 10 a second later,
    // which shows that the wait outlives the scene.
    GameController::instance->Collect(&late, 6, 0, true, true);

    GameController::instance->RestartGame();  // before the second bank step
    g.frames(1);
    EXPECT_EQ(g.world.scenes().activeSceneName(), "Level 1");
    EXPECT_EQ(g.world.store().getFloat(game::Data::TotalCurrency), 4.0f);
    g.seconds(1);
    EXPECT_EQ(g.world.store().getFloat(game::Data::TotalCurrency), 10.0f);
    EXPECT_EQ(g.world.store().getInt(game::Data::Level), 1);
}

TEST(GameControllerMoney, BankedMoneySurvivesTheGameBeingKilledRightAfterTheBankStep) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("holster-bank-" + std::to_string(getpid()));
    std::filesystem::remove(file);
    // The child sends one byte through this pipe once the money is banked, so the parent kills it
    // at a known point instead of after a guessed delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game: collect, run until the bank step has run, say so, wait to be killed.
        close(ready[0]);
        test::LevelRig rig;
        // Opened after the fork, so the store's file handles belong to the child alone and vanish
        // with it.
        rig.world.setStore(engine::SettingsStore::open(file.string(), rig.world.log()));
        engine::SceneObject& coin = rig.world.createObject("Coin");
        rig.controller->Collect(&coin, 7, 0, true, true);
        // This reads the store inside the child, which does not prove that anything reached the
        // disk; the parent settles that by reopening the file.
        while (rig.banked() != 7.0f) {
            rig.world.runFrame();
        }
        const char done = 'B';
        if (write(ready[1], &done, 1) != 1) {
            // _exit skips the exit handlers and static destructors the child copied from the test
            // process.
            _exit(1);
        }
        // The child must neither return into the test runner nor end normally, since a normal end
        // could flush the store and hide a missing flush in the bank step.
        while (true) {
            pause();
        }
    }
    // While the parent held its own write end open, a child that died early would never give end
    // of file, and the read below would block for good.
    close(ready[1]);
    char said = 0;
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or exit handler gets to write anything. The
    // status check then confirms that the child died by a signal and had not exited by itself.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    engine::Log log;
    log.setStderr(false);
    auto reopened = engine::SettingsStore::open(file.string(), log);
    EXPECT_EQ(reopened->getFloat(game::Data::TotalCurrency), 7.0f);
    // Closes the store before its files are removed. The two suffixes are the side files SQLite
    // keeps next to a database in write-ahead mode, which a killed process can leave behind.
    reopened.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix);
    }
}

TEST(GameControllerFlow, OnlyTheRunnersControllerEmptiesTheLevelProgressBar) {
    for (bool runner : {true, false}) {
        SCOPED_TRACE(runner ? "runner" : "core");
        // The last argument chooses the runner's controller or the core one. Both must show the
        // same panels, but only the runner's resets the bar to 0; the core one leaves it at 3.
        test::LevelRig rig(test::Starting::Gameplay, true, runner);
        game::LevelSliderController::value = 3.0f;
        rig.controller->LevelCompleted();
        EXPECT_TRUE(PanelManager::IsPanelActive<game::LevelCompletedPanel>());
        EXPECT_EQ(game::LevelSliderController::value, runner ? 0.0f : 3.0f);
        rig.controller->GameOver();
        EXPECT_TRUE(PanelManager::IsPanelActive<game::GameOverPanel>());
        EXPECT_EQ(game::LevelSliderController::value, runner ? 0.0f : 3.0f);
    }
    // The core pass leaves 3 in this static value, which would carry over into later tests.
    game::LevelSliderController::value = 0.0f;
}
