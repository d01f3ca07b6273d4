/*
 * Checks what the gameplay panel shows and stores during a level. Collected money gathers in a
 * counter, leaves as a burst of flying coins and reaches the store when they arrive, or at once
 * when the panel goes away early. The coin tests share a rig that starts Level 1 and then lets
 * simulated time pass in measured steps. The last two tests cover a button switched by a remote
 * flag and the level bar, both driven through static values that outlive a test's world.
 */
#include "game/ui/GamePlayPanel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/analytics/Heron.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/RemoteVariables.h"
#include "game/ui/LevelSliderController.h"
#include "game/ui/PanelManager.h"
#include "tests/game/ui/LevelRig.h"
#include "tests/game/ui/ShippedGame.h"

using game::GameController;

namespace {

// Level 1 running on its gameplay panel, with coins flying to the money label.
struct CoinsOnScreen : test::ShippedGame {
    game::GamePlayPanel* panel = nullptr;
    engine::SceneObject* coin = nullptr;

    CoinsOnScreen() {
        EXPECT_TRUE(start("Level 1"));
        tap("Canvas/Start Panel/Start Area");
        panel = game::PanelManager::GetPanel<game::GamePlayPanel>();
        coin = &world.createTemplate("Coin Image");
        GameController::instance->moneyCollectSelection = game::MoneyCollectSelection::onUI;
        GameController::instance->collectableImageTemplate = coin;
        // Starting from an empty purse makes the stored total equal to what the test itself
        // collected.
        world.store().setFloat("TotalCurrency", 0.0f);
    }
    void collect(float amount) {
        engine::SceneObject& source = world.createObject("Pickup");
        GameController::instance->Collect(&source, amount, 1, true, true);
    }
    std::string counter() { return panel->collectableCounterText->text(); }
    bool counting() { return panel->collectableCounter->activeSelf(); }
    std::size_t flyingCoins() {
        std::size_t n = 0;
        // A flying coin is recognised by the template's name among the panel's direct children.
        for (const engine::Transform* child : panel->transform().children()) {
            n += child->object().name() == "Coin Image" ? 1 : 0;
        }
        return n;
    }
    float banked() { return world.store().getFloat("TotalCurrency"); }
};

}  // namespace

TEST(GamePlayPanelCoins, CollectionsWithinTheWaitMergeIntoOneBurstAndOneBanking) {
    CoinsOnScreen s;
    // Made after the rig, so events raised while the level starts are not in the count.
    test::RaiseCounter changed(GameController::OnTotalMoneyChanged);
    s.collect(2);
    EXPECT_EQ(s.counter(), "+2");
    EXPECT_TRUE(s.counting());
    s.seconds(0.3f);
    s.collect(2);
    EXPECT_EQ(s.counter(), "+4");
    s.seconds(0.3f);
    s.collect(2);
    EXPECT_EQ(s.counter(), "+6");

    // Each collection restarts the wait: the counter is still up here, 1.6 s after the first one,
    // while a single collection is gone within 1.4 s.
    s.seconds(1.0f);  // the punch (0.2 s) and most of the wait
    EXPECT_TRUE(s.counting());
    s.seconds(0.3f);
    EXPECT_FALSE(s.counting());
    EXPECT_EQ(s.counter(), "+0");
    EXPECT_EQ(s.flyingCoins(), 6u);
    // The burst has left but nothing is stored yet; the six arrive together as one banking and one
    // event.
    EXPECT_EQ(s.banked(), 0.0f);
    s.seconds(0.75f);
    EXPECT_EQ(s.banked(), 6.0f);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(s.panel->collectableText->text(), "6");
    s.seconds(0.5f);
    EXPECT_EQ(s.flyingCoins(), 0u);
}

TEST(GamePlayPanelCoins, CollectionsFurtherApartBurstAndBankSeparately) {
    CoinsOnScreen s;
    test::RaiseCounter changed(GameController::OnTotalMoneyChanged);
    s.collect(2);
    // Longer than the punch and the wait together, so the next collection starts a new count at 3
    // instead of continuing to 5.
    s.seconds(1.4f);
    EXPECT_FALSE(s.counting());
    s.collect(3);
    EXPECT_EQ(s.counter(), "+3");
    s.seconds(3.0f);
    EXPECT_EQ(s.banked(), 5.0f);
    EXPECT_EQ(changed.count, 2);
}

TEST(GamePlayPanelCoins, ACountStillWaitingWhenThePanelGoesIsBankedRightAway) {
    CoinsOnScreen s;
    s.collect(2);
    s.seconds(0.5f);
    GameController::instance->LevelCompleted();  // the gameplay panel hides
    EXPECT_FALSE(s.counting());
    EXPECT_EQ(s.counter(), "+0");
    s.frames(1);
    EXPECT_EQ(s.banked(), 2.0f);
    // Long enough for a normal wait and flight, so a second banking of the same 2 would show up
    // here.
    s.seconds(3.0f);
    EXPECT_EQ(s.banked(), 2.0f);
}

TEST(GamePlayPanelCoins, ACountStillWaitingWhenTheLevelRestartsIsBankedInTheNewScene) {
    CoinsOnScreen s;
    s.collect(3);
    GameController::instance->RestartGame();  // the scene and its panel go
    s.frames(2);
    EXPECT_EQ(s.banked(), 3.0f);
    EXPECT_TRUE(s.errors().empty());
}

TEST(GamePlayPanel, TheEconomyButtonFollowsTheRemoteFlag) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holster-remote-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const char* remote : {"{}", "{\"show_economy_button\": true}"}) {
        SCOPED_TRACE(remote);
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // it is read below.
        std::ofstream((dir / "remote.json").string()) << remote;
        test::ShippedGame g;
        // The remote values must be in place before the level starts, as the panel is opened right
        // afterwards.
        engine::Heron::of(g.world).initialize((dir / "events.jsonl").string(),
                                              (dir / "remote.json").string());
        ASSERT_TRUE(g.start("Level 1"));
        g.tap("Canvas/Start Panel/Start Area");
        const bool shown = g.at("Canvas/Gameplay Panel/Economy Button")->activeSelf();
        EXPECT_EQ(shown, std::string(remote) != "{}");
    }
    // The flag is static and keeps the last remote value, so it is put back for tests that run
    // later in this process.
    game::RemoteVariables::show_economy_button = game::RemoteVariables::kDefaultShowEconomyButton;
    std::filesystem::remove_all(dir);
}

TEST(LevelSliderController, TheBarShowsTheSharedProgressCappedAtFull) {
    struct Case {
        float value, maxValue, fill;
    };
    // A maximum of 0 must give an empty bar rather than a division by zero, and 5 of 4 stops at 1.
    const Case cases[] = {{0, 0, 0}, {0, 4, 0}, {1, 4, 0.25f}, {5, 4, 1}};
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    g.tap("Canvas/Start Panel/Start Area");
    auto* fill = g.component<engine::Image>("Canvas/Gameplay Panel/Level Slider/Fill");
    for (const Case& c : cases) {
        game::LevelSliderController::value = c.value;
        game::LevelSliderController::maxValue = c.maxValue;
        g.frames(1);
        EXPECT_EQ(fill->fillAmount(), c.fill) << c.value << " of " << c.maxValue;
    }
    EXPECT_EQ(
        g.component<engine::Text>("Canvas/Gameplay Panel/Level Slider/Next Level/Number")->text(),
        "2");
    game::LevelSliderController::value = 0.0f;
    game::LevelSliderController::maxValue = 0.0f;
}
