/*
 * Follows hand upgrades from the purchase event through the start panel into the store and the
 * slider, and back again when a scene starts. A purchase made on the start panel is stored and
 * poured with OnHandLevelChanged; a new scene rebuilds the same fill from the store and reports
 * through OnHandLevelChangedInitialize instead. The tests listen to both events to tell the two
 * paths apart. The store has to be filled and the listeners added before start(), as the replay
 * runs in the scene's first frames.
 */
#include "game/ui/StartPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/ui/Image.h"
#include "game/core/Data.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UpgradeButtonController.h"
#include "tests/game/ui/ShippedGame.h"

using game::PanelManager;
using game::StartPanel;

namespace {

// The levels an int event reports while it lives.
struct LevelLog {
    explicit LevelLog(engine::Event<int>& e) : event(e) {
        event.addOwned(this, [this](int level) { levels.push_back(level); });
    }
    // The events are static and outlive the test, so a handler left behind would write into a dead
    // log. The log's own address is the owner key, which is why it cannot be copied.
    ~LevelLog() { event.removeOwner(this); }
    LevelLog(const LevelLog&) = delete;
    engine::Event<int>& event;
    std::vector<int> levels;
};

// The shipped Level 1 with `bought` hand upgrades stored before it starts.
struct Shop : test::ShippedGame {
    // The stored level counts from 1, which means nothing bought: `bought` - 1 purchases are
    // replayed.
    explicit Shop(int bought) {
        world.store().setFloat(game::Data::Version, 1.0f);  // no first-run values
        world.store().setInt(game::Data::HandUpgradeLevel, bought);
    }
    engine::SceneObject& slider() {
        // The slider is reached through the panel's pointer, not by path, because its parent
        // changes between the start panel and play.
        auto* gamePlay = PanelManager::GetPanel<game::GamePlayPanel>();
        return *gamePlay->HandEvolveSlider;
    }
    float fill() {
        return slider()
            .transform()
            .find("Fill")
            ->object()
            .getComponent<engine::Image>()
            ->fillAmount();
    }
    int stored() { return world.store().getInt(game::Data::HandUpgradeLevel); }
};

}  // namespace

TEST(StartPanel, TheStoredHandUpgradesAreReplayedQuietlyAtTheStart) {
    Shop s(12);  // eleven purchases of two units; ten complete hand level 0
    LevelLog quiet(StartPanel::OnHandLevelChangedInitialize);
    LevelLog loud(StartPanel::OnHandLevelChanged);
    ASSERT_TRUE(s.start("Level 1"));
    s.frames(3);
    EXPECT_EQ(quiet.levels, std::vector<int>{1});
    EXPECT_TRUE(loud.levels.empty());
    EXPECT_NEAR(s.fill(), 12.0f / 15.0f, 1e-4f);  // twelve units of the fifteen of level 1
    EXPECT_EQ(s.slider().transform().parent()->object().name(), "Hand Slider Holder");
}

TEST(StartPanel, TheNextSceneReplaysExactlyWhatThePurchasesPoured) {
    struct Case {
        int purchases;
        std::vector<int> levels;  // level-ups shown, live and again in the replay
        float fill;
    };
    // The levels need 10, 15 and 20 units, and a purchase pours 2: four purchases give 8 / 10 =
    // 0.8 without a level-up.
    const Case cases[] = {
        {0, {}, 0.0f},
        {4, {}, 0.8f},
        {5, {1}, 0.0f},              // ten units: hand 2 exactly
        {13, {1, 2}, 1.0f / 20.0f},  // 10 + 15 units, then one of the twenty of level 2
    };
    const char* kModels =
        "Level/Level Manager/Level 1 Track/Runner/Follower/Player/Hand/Arm/Models";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purchases);
        Shop s(1);
        LevelLog loud(StartPanel::OnHandLevelChanged);
        ASSERT_TRUE(s.start("Level 1"));
        for (int i = 0; i < c.purchases; ++i) {
            game::UpgradeButtonController::OnHandLevelIncreaseBought.raise();
            s.frames(15);
        }
        s.frames(30);
        EXPECT_EQ(loud.levels, c.levels);
        const float boughtFill = s.fill();
        EXPECT_NEAR(boughtFill, c.fill, 1e-4f);

        // The same world loads the level again, so its store carries the purchases over while the
        // scene's objects are new.
        LevelLog quiet(StartPanel::OnHandLevelChangedInitialize);
        ASSERT_TRUE(s.start("Level 1"));
        s.frames(3);
        EXPECT_EQ(quiet.levels, c.levels);
        EXPECT_NEAR(s.fill(), boughtFill, 1e-4f);
        for (std::size_t hand = 1; hand <= 5; ++hand) {
            const std::string model = std::string(kModels) + "/Hand " + std::to_string(hand);
            // Exactly one of the five models may show: after two level-ups, Hand 3.
            EXPECT_EQ(s.at(model)->activeSelf(), hand == c.levels.size() + 1) << model;
        }
    }
}

TEST(StartPanel, PurchasesPourIntoTheSliderAndShareOneBounce) {
    Shop s(1);
    LevelLog loud(StartPanel::OnHandLevelChanged);
    ASSERT_TRUE(s.start("Level 1"));
    const engine::Vec3 rest = s.slider().transform().localScale();
    float widest = rest.x;
    game::UpgradeButtonController::OnHandLevelIncreaseBought.raise();
    // The second purchase comes a tenth of a second after the first. If the two bounces
    // multiplied, the scale could pass 1.2 times its rest value or settle away from it.
    s.frames(6);
    game::UpgradeButtonController::OnHandLevelIncreaseBought.raise();
    for (int i = 0; i < 60; ++i) {
        s.frames(1);
        widest = std::max(widest, s.slider().transform().localScale().x);
    }
    EXPECT_EQ(s.stored(), 3);
    EXPECT_FALSE(s.world.store().hasUnflushedChanges());
    EXPECT_NEAR(s.fill(), 0.4f, 1e-4f);  // 2 + 2 of the 10 units of the first level
    EXPECT_NEAR(widest, rest.x * 1.2f, 1e-4f);
    EXPECT_EQ(s.slider().transform().localScale(), rest);
    EXPECT_TRUE(loud.levels.empty());
}

TEST(StartPanel, APurchaseAwayFromTheStartPanelIsNotPoured) {
    Shop s(1);
    ASSERT_TRUE(s.start("Level 1"));
    s.tap("Canvas/Start Panel/Start Area");
    game::UpgradeButtonController::OnHandLevelIncreaseBought.raise();
    s.frames(30);
    EXPECT_EQ(s.stored(), 1);
    EXPECT_EQ(s.fill(), 0.0f);
    // Leaving the start panel has put the slider back; while that panel is open its parent is
    // "Hand Slider Holder".
    EXPECT_EQ(s.slider().transform().parent()->object().name(), "Hand Slider Home");
}

TEST(StartPanel, TheLevelStartsWhenTheFingerGoesDown) {
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    // No release is fed, so the press alone has to start the level.
    engine::Pointer::of(g.world).feedDown({540, 700});
    g.frames(1);
    EXPECT_TRUE(PanelManager::IsPanelActive<game::GamePlayPanel>());
}
