#include "game/ui/RunEarningsCounter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/ui/ShippedGame.h"

using game::GameController;

namespace {

constexpr const char* kEarnings = "Canvas/Level Completed Panel/Safe Area/Earnings/Amount";
constexpr const char* kTotal = "Canvas/Level Completed Panel/Safe Area/Money/Amount";

// Level 1 from a banked 1,000, run to the level-completed panel after earning
// 60 and spending 25 on the way.
struct Won : test::ShippedGame {
    game::RunEarningsCounter* counter = nullptr;

    Won() {
        world.store().setFloat("Version", 1.0f);  // a returning player: no first-run values
        world.store().setFloat("TotalCurrency", 1000.0f);
        EXPECT_TRUE(start("Level 1"));
        counter = component<game::RunEarningsCounter>("Canvas");
        tap("Canvas/Start Panel/Start Area");
        GameController::instance->SetCollectable(40.0f);
        frames(1);
        GameController::instance->SetCollectable(-25.0f);  // a purchase is no earning
        frames(1);
        GameController::instance->SetCollectable(20.0f);
        GameController::instance->LevelCompleted();
    }
    std::string text(const char* path) { return component<engine::Text>(path)->text(); }
};

}  // namespace

TEST(RunEarningsCounter, EarningsCountUpFirstThenTheTotalJoinsThem) {
    Won w;
    ASSERT_NE(w.counter, nullptr);
    EXPECT_FLOAT_EQ(w.counter->Earned(), 60.0f);
    EXPECT_EQ(w.text(kEarnings), "+0");

    w.seconds(0.5f);  // half way through the earnings' count
    const int shown = std::stoi(w.text(kEarnings).substr(1));
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 60);
    EXPECT_EQ(w.text(kTotal), "975");  // the total from before the run

    w.seconds(0.6f);  // the earnings are in; the total counts
    EXPECT_EQ(w.text(kEarnings), "+60");
    w.seconds(0.7f);
    EXPECT_TRUE(w.counter->Counted());
    EXPECT_EQ(w.text(kTotal), "1K");
}

TEST(RunEarningsCounter, CoinsBankedAfterTheCountJoinTheEarningsAndAReturnDoesNotRecount) {
    Won w;
    w.seconds(2.0f);
    ASSERT_TRUE(w.counter->Counted());
    GameController::instance->SetCollectable(3.0f);
    w.frames(1);
    EXPECT_EQ(w.text(kEarnings), "+63");

    w.tap("Canvas/Level Completed Panel/Safe Area/Settings Button");
    game::PanelManager::ShowLastPanelOnHistory();
    w.frames(1);
    EXPECT_EQ(w.text(kEarnings), "+63");
    EXPECT_EQ(w.text(kTotal), "1K");
}
