// Two levels in two worlds side by side, frames interleaved: each world's game
// controller, panels and static values are its own, and a panel's button in one
// world moves only that world's level on.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "game/core/Data.h"
#include "game/core/RunnerGameController.h"
#include "game/ui/LevelSliderController.h"
#include "tests/game/ui/LevelRig.h"

using game::GameController;
using game::PanelManager;

TEST(TwoWorlds, LevelsSideBySideKeepTheirSingletonsEventsAndValuesApart) {
    test::LevelRig a(test::Starting::Gameplay);
    test::LevelRig b(test::Starting::Gameplay);
    EXPECT_EQ(GameController::instance.in(a.world).get(), a.controller);
    EXPECT_EQ(GameController::instance.in(b.world).get(), b.controller);
    // b ran last: found as the core's controller and as the runner's.
    EXPECT_EQ(GameController::instance.as<game::RunnerGameController>(), b.controller);
    EXPECT_EQ(PanelManager::instance.in(a.world).get(), a.manager);
    EXPECT_EQ(PanelManager::instance.in(b.world).get(), b.manager);
    game::LevelSliderController::value.in(a.world) = 3.0f;
    game::LevelSliderController::value.in(b.world) = 5.0f;

    // A finishes its level and presses next level, all inside its own frames.
    a.world.tweens().delayedCall(0.0f, [&a] { a.controller->LevelCompleted(); });
    a.world.tweens().delayedCall(0.1f, [&a] { a.levelCompleted->NextLevelButtonPressed(); });
    for (int i = 0; i < 12; ++i) {
        a.world.runFrame();
        b.world.runFrame();
    }
    EXPECT_EQ(a.store().getInt(game::Data::Level), 2);
    EXPECT_EQ(b.store().getInt(game::Data::Level), 1);
    EXPECT_EQ(game::LevelSliderController::value.in(a.world), 0.0f);
    EXPECT_EQ(game::LevelSliderController::value.in(b.world), 5.0f);
    b.world.runFrame();
    EXPECT_TRUE(PanelManager::IsPanelActive<game::GamePlayPanel>());  // b ran last

    // Money banked in b raises its total-money event for b's panels only.
    test::RaiseCounter heard(GameController::OnTotalMoneyChanged);
    b.world.tweens().delayedCall(0.0f, [&b] { b.controller->SetCollectable(4.0f); });
    a.world.runFrame();
    b.world.runFrame();
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(b.banked(), 4.0f);
    EXPECT_EQ(a.banked(), 0.0f);
}
