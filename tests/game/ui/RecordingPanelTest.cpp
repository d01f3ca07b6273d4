/*
 * Tests the recording panel, which draws a hand at the pointer while selected main panels are
 * shown. The rig builds a canvas with the panels and runs one frame for start-up; each test then
 * feeds pointer events, runs a frame and reads the hand's position, picture and visibility. The
 * panel takes its cue from the other panels' static show and hide events, so its own visibility
 * changes within a ShowPanel call, while the hand is read after a frame.
 */
#include "game/ui/RecordingPanel.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Pointer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/StartPanel.h"

namespace {

using game::Panel;

// A canvas with the four main panels and a recording panel holding a hand image,
// last in the manager's list; the start panel starts.
struct RecordingRig {
    // Declared first because the canvas below is created from it, and members are initialised in
    // the order of declaration.
    engine::World world;
    engine::SceneObject& canvas = world.createObject("Canvas");
    game::RecordingPanel* recording = nullptr;
    engine::SceneObject* hand = nullptr;
    // Two separate empty sprites: the tests tell them apart by pointer alone.
    std::shared_ptr<engine::Sprite> rest = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> pressed = std::make_shared<engine::Sprite>();

    // The flags come as an int because joining two enum values with | gives an int; it is cast
    // back where the field is set.
    explicit RecordingRig(int shownOn, bool always = false) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        canvas.setActive(false);  // fields first, then the creation steps
        canvas.addComponent<engine::Canvas>();
        auto& manager = canvas.addComponent<game::PanelManager>();
        auto& start = panel<game::StartPanel>("Start Panel");
        // A braced list is evaluated from left to right, so the panels are also created in this
        // order.
        manager._panels = {&start, &panel<game::GamePlayPanel>("Gameplay Panel"),
                           &panel<game::LevelCompletedPanel>("Level Completed Panel"),
                           &panel<game::GameOverPanel>("Game Over Panel")};
        recording = &panel<game::RecordingPanel>("Recording Panel");
        hand = &world.createObject("Hand", &recording->object().transform());
        hand->addComponent<engine::UIRect>().setSize({200, 200});
        hand->addComponent<engine::Image>();
        recording->imageObject = hand;
        recording->handImage = rest;
        recording->tapHandImage = pressed;
        recording->showHandAlways = always;
        recording->recordingPanelShownPanels = static_cast<Panel::SidePanels>(shownOn);
        manager._panels.push_back(recording);
        manager._startingPanel = &start;
        canvas.setActive(true);
        world.runFrame();  // the manager's start-up
    }

    template <class P>
    P& panel(const char* name) {
        auto& o = world.createObject(name, &canvas.transform());
        // Anchors from corner to corner stretch each panel over the whole canvas.
        o.addComponent<engine::UIRect>().setAnchors({0, 0}, {1, 1});
        return o.addComponent<P>();
    }

    engine::Pointer& pointer() { return engine::Pointer::of(world); }
    bool panelShown() const { return recording->object().activeInHierarchy(); }
    bool handShown() const { return hand->activeInHierarchy(); }
    engine::Vec2 handAt() const { return hand->getComponent<engine::UIRect>()->screenPosition(); }
    const std::shared_ptr<engine::Sprite>& picture() const {
        return hand->getComponent<engine::Image>()->sprite();
    }
};

// Taken from the panel itself, so the expected positions follow if the offset is changed. A press
// at (300, 500) puts the hand at that point plus this offset.
const engine::Vec2 kOffset = game::RecordingPanel::kOffset;

}  // namespace

TEST(RecordingPanel, ATapShowsTheHandOnlyBetweenDownAndUp) {
    RecordingRig rig(Panel::startPanel | Panel::gamePlayPanel);
    // The start panel is among the selected ones and is shown by start-up, so the recording panel
    // is up before any touch.
    ASSERT_TRUE(rig.panelShown());
    EXPECT_FALSE(rig.handShown());
    rig.pointer().feedDown({300, 500});
    // The fed press is checked after a frame, which gives the panel its turn to react.
    rig.world.runFrame();
    EXPECT_TRUE(rig.handShown());
    EXPECT_EQ(rig.handAt(), engine::Vec2(300, 500) + kOffset);
    rig.pointer().feedMove({420, 640});
    rig.world.runFrame();
    EXPECT_EQ(rig.handAt(), engine::Vec2(420, 640) + kOffset);
    rig.pointer().feedUp({420, 640});
    rig.world.runFrame();
    EXPECT_FALSE(rig.handShown());
}

TEST(RecordingPanel, AReleaseMissedWhileHiddenLeavesNoHandStanding) {
    // Selected for gameplay alone, so switching to the level completed panel hides the recording
    // panel in the middle of a press.
    RecordingRig rig(Panel::gamePlayPanel);
    game::PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
    rig.pointer().feedDown({300, 500});
    rig.world.runFrame();
    ASSERT_TRUE(rig.handShown());
    game::PanelManager::ShowPanel<game::LevelCompletedPanel>(false, true);
    // The release arrives while the panel is hidden. If it relied on seeing every release, the
    // hand would still stand when gameplay returns.
    rig.pointer().feedUp({300, 500});
    rig.world.runFrame();
    game::PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
    rig.world.runFrame();
    EXPECT_TRUE(rig.panelShown());
    EXPECT_FALSE(rig.handShown());
}

TEST(RecordingPanel, WithShowHandAlwaysTheHandStaysAndShowsThePressedPictureWhileHeld) {
    RecordingRig rig(Panel::startPanel, true);
    // With the flag set, the hand is visible before the first touch and shows the resting picture.
    EXPECT_TRUE(rig.handShown());
    EXPECT_EQ(rig.picture(), rig.rest);
    rig.pointer().feedDown({100, 200});
    rig.world.runFrame();
    EXPECT_EQ(rig.handAt(), engine::Vec2(100, 200) + kOffset);
    EXPECT_EQ(rig.picture(), rig.pressed);
    rig.pointer().feedMove({150, 250});
    // The move and the release fall into the same frame, and the hand must still end at the last
    // point with the resting picture.
    rig.pointer().feedUp({150, 250});
    rig.world.runFrame();
    EXPECT_TRUE(rig.handShown());
    EXPECT_EQ(rig.handAt(), engine::Vec2(150, 250) + kOffset);
    EXPECT_EQ(rig.picture(), rig.rest);
}

TEST(RecordingPanel, FollowsOnlyTheSelectedMainPanels) {
    struct Case {
        int shownOn;
        bool onStart, onGameplay, onCompleted, onGameOver;
    };
    // No flags keep the panel hidden throughout, all four keep it shown, and a mix must switch it
    // on and off along the way.
    const Case cases[] = {
        {0, false, false, false, false},
        {Panel::startPanel | Panel::gamePlayPanel | Panel::levelCompletedPanel |
             Panel::gameOverPanel,
         true, true, true, true},
        {Panel::gamePlayPanel | Panel::gameOverPanel, false, true, false, true},
    };
    for (const Case& c : cases) {
        // A new rig for each case, since the selection has to be set before start-up.
        RecordingRig rig(c.shownOn);
        EXPECT_EQ(rig.panelShown(), c.onStart) << c.shownOn;
        game::PanelManager::ShowPanel<game::GamePlayPanel>(false, true);
        // Read without running a frame, so the panel must already have followed when ShowPanel
        // returns.
        EXPECT_EQ(rig.panelShown(), c.onGameplay) << c.shownOn;
        game::PanelManager::ShowPanel<game::LevelCompletedPanel>(false, true);
        EXPECT_EQ(rig.panelShown(), c.onCompleted) << c.shownOn;
        game::PanelManager::ShowPanel<game::GameOverPanel>(false, true);
        EXPECT_EQ(rig.panelShown(), c.onGameOver) << c.shownOn;
    }
}

TEST(RecordingPanel, ItsSubscriptionsAreGoneOnceDestroyed) {
    // Taken before the rig exists, as other subscribers in the process may already be counted in
    // these static events.
    const std::size_t shown = game::StartPanel::OnStartPanelShown.size();
    const std::size_t hidden = game::GameOverPanel::onGameOverPanelHide.size();
    RecordingRig rig(Panel::startPanel | Panel::gameOverPanel);
    // The recording panel goes first, on its own, while the panels it listens to are still alive.
    rig.world.destroyImmediate(rig.recording->object());
    // The other panels' own subscriptions stay; none of the recording panel's do.
    rig.world.destroyImmediate(rig.canvas);
    // The canvas has taken the other panels with it, so both events must be back at their sizes
    // from before the rig. A handler left over would point at a destroyed panel.
    EXPECT_EQ(game::StartPanel::OnStartPanelShown.size(), shown);
    EXPECT_EQ(game::GameOverPanel::onGameOverPanelHide.size(), hidden);
}
