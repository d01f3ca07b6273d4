/*
 * Runs the upgrade panel against real panel managers in two settings. Three tests build a small
 * scene by hand: the rig wires panels, masks and buttons while their root is inactive, activates
 * it and runs one frame, after which static ShowPanel calls switch the main panel and the tests
 * read visibility, positions and subscription counts. The last test instead loads the shipped
 * strip into a shipped game and checks names, prices and affordability against stored currency.
 * The panel events are static and so outlive a rig, which is why one test compares their sizes
 * before and after.
 */
#include "game/ui/UpgradePanel.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UIRect.h"
#include "game/core/UpgradeVariable.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/StartPanel.h"
#include "game/ui/UpgradeButtonController.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

using game::Panel;

// The four main panels and an upgrade panel shown on the start and level-completed
// panels, with three buttons: one for the start panel, one for the level-completed
// panel and one for both. The start panel starts.
struct PanelRig {
    engine::World world;
    // Members initialise in declaration order, so world has to stay above this reference, whose
    // initialiser calls it.
    engine::SceneObject& ui = world.createObject("UI");
    game::UpgradePanel* upgrades = nullptr;
    engine::SceneObject* startOnly = nullptr;
    engine::SceneObject* completedOnly = nullptr;
    engine::SceneObject* both = nullptr;

    PanelRig() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        ui.setActive(false);  // fields first, then the creation steps
        auto& manager = ui.addComponent<game::PanelManager>();
        auto& start = panel<game::StartPanel>("Start Panel");
        manager._panels = {&start, &panel<game::GamePlayPanel>("Gameplay Panel"),
                           &panel<game::LevelCompletedPanel>("Level Completed Panel"),
                           &panel<game::GameOverPanel>("Game Over Panel")};
        upgrades = &panel<game::UpgradePanel>("Upgrade Panel");
        // Or-ing two enumerators gives an integer, hence the cast back to the mask type. Both bits
        // are set before activation, because the panel picks its event subscriptions from this
        // mask.
        upgrades->upgradePanelShownPanels =
            static_cast<Panel::SidePanels>(Panel::startPanel | Panel::levelCompletedPanel);
        // The upgrade panel sits in the same list as the main panels, but the start panel is named
        // as the starting one, so the upgrade panel comes up through its mask and not by being
        // selected.
        manager._panels.push_back(upgrades);
        manager._startingPanel = &start;

        // The buttons hang one level below the panel, under a holder, so the count of three
        // expected later also shows that the panel finds buttons that are not its direct children.
        engine::SceneObject& holder =
            world.createObject("Buttons", &upgrades->object().transform());
        startOnly = &button(holder, Panel::startPanel);
        completedOnly = &button(holder, Panel::levelCompletedPanel);
        both = &button(
            holder, static_cast<Panel::SidePanels>(Panel::startPanel | Panel::levelCompletedPanel));
        // Activating the root lets the held-back creation steps run with the panel list, masks and
        // upgrade variables already filled in. Activating it earlier would run them on empty
        // fields.
        ui.setActive(true);
        world.runFrame();  // the manager's start-up
    }

    template <class P>
    P& panel(const char* name) {
        return world.createObject(name, &ui.transform()).addComponent<P>();
    }

    engine::SceneObject& button(engine::SceneObject& holder, Panel::SidePanels shownOn) {
        engine::SceneObject& o = world.createObject("Button", &holder.transform());
        o.addComponent<engine::UIRect>();
        o.addComponent<engine::Button>();
        auto& controller = o.addComponent<game::UpgradeButtonController>();
        // Each button gets a variable of its own with default values; the rig tests look at
        // visibility and position, not at prices.
        controller.upgradeVar = std::make_shared<game::UpgradeVariable>();
        controller.upgradeButtonShownPanels = shownOn;
        return o;
    }

    // Reads the object's own flag and ignores its parents. A button can therefore be told apart
    // from its panel: one hidden by its own mask reads false even while the panel above it is
    // active.
    bool shown(const engine::SceneObject* o) const { return o->activeSelf(); }
};

TEST(UpgradePanel, FollowsTheSelectedMainPanelsWithTheirOwnButtons) {
    PanelRig rig;
    EXPECT_EQ(rig.upgrades->upgradeButtons.size(), 3u);
    EXPECT_TRUE(rig.shown(&rig.upgrades->object()));
    EXPECT_TRUE(rig.shown(rig.startOnly));
    EXPECT_FALSE(rig.shown(rig.completedOnly));  // hidden although the panel is up
    EXPECT_TRUE(rig.shown(rig.both));

    // The gameplay bit is not in the panel's mask, so the panel goes down. The buttons are not
    // checked here, since their own flags need not change when a parent is hidden.
    game::PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
    EXPECT_FALSE(rig.shown(&rig.upgrades->object()));

    game::PanelManager::ShowPanel<game::LevelCompletedPanel>(false, true);
    EXPECT_TRUE(rig.shown(&rig.upgrades->object()));
    EXPECT_FALSE(rig.shown(rig.startOnly));
    EXPECT_TRUE(rig.shown(rig.completedOnly));
    EXPECT_TRUE(rig.shown(rig.both));
}

// Buttons 200 wide, 20 apart: the start panel shows two, the level-completed panel
// two others; each row is centred on the panel.
TEST(UpgradePanel, TheShownButtonsCentreThemselvesInARow) {
    PanelRig rig;
    rig.upgrades->buttonSpacing = 20;
    for (engine::SceneObject* b : {rig.startOnly, rig.completedOnly, rig.both}) {
        b->getComponent<engine::UIRect>()->setSize({200, 300});
    }
    // With anchor and pivot both at 0.5, the x position is the distance from the parent's middle
    // to the button's middle, which is what gives the expected numbers their meaning. The checks
    // inside are EXPECT because an ASSERT cannot be used in a lambda that returns a value.
    auto x = [](const engine::SceneObject* b) {
        const auto* rect = b->getComponent<engine::UIRect>();
        EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.5f);
        EXPECT_FLOAT_EQ(rect->pivot().x, 0.5f);
        return rect->position().x;
    };
    // The start panel is already up from the rig, but its row was laid out before the sizes and
    // spacing were set, so it is shown again. Two buttons span 200 + 20 + 200 = 420, from -210 to
    // 210, which puts their middles at -110 and 110.
    game::PanelManager::ShowPanel<game::StartPanel>(false, true);
    EXPECT_FLOAT_EQ(x(rig.startOnly), -110);
    EXPECT_FLOAT_EQ(x(rig.both), 110);

    game::PanelManager::ShowPanel<game::LevelCompletedPanel>(false, true);
    EXPECT_FLOAT_EQ(x(rig.completedOnly), -110);
    EXPECT_FLOAT_EQ(x(rig.both), 110);

    // The level-completed panel is still the current one, so taking that bit away leaves a single
    // matching button. Changing the mask by itself moves nothing here; SetButtons is called to
    // choose and place the row again.
    rig.completedOnly->getComponent<game::UpgradeButtonController>()->upgradeButtonShownPanels =
        Panel::startPanel;
    rig.upgrades->SetButtons();
    EXPECT_FLOAT_EQ(x(rig.both), 0) << "a button alone sits in the middle";
}

TEST(UpgradePanel, DestroyingThePanelRemovesItsSubscriptions) {
    // The sizes are taken before the rig exists, so the test compares differences and does not
    // depend on other subscribers to these static events.
    const std::size_t shownBefore = game::StartPanel::OnStartPanelShown.size();
    const std::size_t hideBefore = game::LevelCompletedPanel::OnLevelCompletedPanelHide.size();
    const std::size_t gameplayBefore = game::GamePlayPanel::OnGamePlayPanelShown.size();
    PanelRig rig;
    EXPECT_EQ(game::StartPanel::OnStartPanelShown.size(), shownBefore + 1);
    EXPECT_EQ(game::LevelCompletedPanel::OnLevelCompletedPanelHide.size(), hideBefore + 1);
    EXPECT_EQ(game::GamePlayPanel::OnGamePlayPanelShown.size(), gameplayBefore);  // not selected

    rig.world.destroy(rig.upgrades->object());
    // The counts are read after a full frame has followed the destroy call, so a removal put off
    // to the frame has happened by then.
    rig.world.runFrame();
    EXPECT_EQ(game::StartPanel::OnStartPanelShown.size(), shownBefore);
    EXPECT_EQ(game::LevelCompletedPanel::OnLevelCompletedPanelHide.size(), hideBefore);
}

TEST(UpgradePanel, TheShippedStripPricesEachButtonForItsOwnUpgrade) {
    test::ShippedGame g;
    g.world.store().setFloat("Version", 1.0f);
    // A currency of 55 lies between the prices 50 and 60, so the table covers both outcomes: three
    // buttons can be bought and the one at 60 cannot. It is stored before the strip is
    // instantiated, so the buttons start with it.
    g.world.store().setFloat("TotalCurrency", 55);
    engine::SceneLoader loader(*g.assets);
    engine::SceneObject* strip = loader.loadTemplate(g.world, "templates/ui/upgrade_panel.json");
    ASSERT_NE(strip, nullptr);
    engine::SceneObject& copy = g.world.instantiate(*strip);

    struct Case {
        const char* button;
        const char* name;
        const char* price;
        bool affordable;
    };
    const Case cases[] = {
        {"Weapon Power Button", "Weapon Power", "50", true},
        {"Income Button", "Income", "30", true},
        {"Draw Rate Button", "Draw Rate", "40", true},
        {"Hand Level Button", "Hand Start Level", "60", false},
    };
    for (const Case& c : cases) {
        // The path is looked up from the instantiated copy, not from the template it was made
        // from.
        engine::Transform* button = copy.transform().find(std::string("Buttons/") + c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->find("Name")->object().getComponent<engine::Text>()->text(), c.name);
        EXPECT_EQ(button->find("Price")->object().getComponent<engine::Text>()->text(), c.price);
        EXPECT_EQ(button->object().getComponent<engine::Button>()->interactable(), c.affordable)
            << c.button;
    }
    // No line in the log may mention the controller, so a complaint from it fails the test even
    // when the texts happen to be right.
    EXPECT_FALSE(g.world.log().contains("UpgradeButtonController"));
}

}  // namespace
