// The start of a frame lays the UI out only when something changed or a finger is
// on the screen; these are the changes that must still reach the hit rects.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UIRig.h"

using engine::Button;
using engine::Vec2;

namespace {
using Counter = test::ClickCounter;

// Frames with nothing changed and no finger down.
void settle(test::UIRig& rig) {
    for (int i = 0; i < 3; ++i) {
        rig.world.runFrame();
    }
}
}  // namespace

TEST(UILayoutOnDemand, AWidgetMovedOnItsTransformTakesThePressWhereItIsNow) {
    test::UIRig rig;
    Button& button = rig.rect("Play", {100, 100}, {200, 100}).object().addComponent<Button>();
    Counter counter;
    button.onClick().add(&counter, &Counter::click);
    settle(rig);

    // A tween moves the transform and marks nothing.
    button.transform().setPosition({600, 1200, 0});
    settle(rig);
    rig.tap({150, 150}, {150, 150});
    EXPECT_EQ(counter.clicks, 0);
    rig.tap({650, 1250}, {650, 1250});
    EXPECT_EQ(counter.clicks, 1);
}

TEST(UILayoutOnDemand, AHeldFingerSeesAWidgetThatMovedUnderIt) {
    test::UIRig rig;
    engine::UIRect& panel = rig.rect("Panel", {100, 100}, {200, 200});
    panel.object().addComponent<engine::Image>();
    rig.pointer.feedDown({800, 1500});
    settle(rig);
    EXPECT_FALSE(rig.ui.pointerOverUI());

    panel.transform().setPosition({700, 1400, 0});
    rig.world.runFrame();
    EXPECT_TRUE(rig.ui.pointerOverUI());
}

TEST(UILayoutOnDemand, AResizedScreenMovesTheHitRectsWithoutATouch) {
    test::UIRig rig;
    engine::UIRect& badge = rig.rect("Badge", {}, {100, 100});
    badge.setAnchors({1, 1}, {1, 1});
    badge.setPivot({1, 1});
    badge.object().addComponent<engine::Image>();
    settle(rig);
    ASSERT_NE(rig.ui.hitTest({1050, 1890}), nullptr);

    engine::Screen::of(rig.world).setSize(1080, 2400);
    rig.world.runFrame();
    EXPECT_NE(rig.ui.hitTest({1050, 2370}), nullptr);
    EXPECT_EQ(rig.ui.hitTest({1050, 1890}), nullptr);
}

TEST(UILayoutOnDemand, WidgetsEnabledOrAddedBetweenFramesCatchThePointer) {
    struct Case {
        const char* name;
        bool addLater;  // added after the frames settled, else disabled and enabled again
    };
    for (const Case c : {Case{"added", true}, Case{"enabled again", false}}) {
        SCOPED_TRACE(c.name);
        test::UIRig rig;
        engine::UIRect& panel = rig.rect("Panel", {100, 100}, {200, 200});
        engine::Image* image = c.addLater ? nullptr : &panel.object().addComponent<engine::Image>();
        if (image != nullptr) {
            image->setEnabled(false);
        }
        settle(rig);
        EXPECT_EQ(rig.ui.hitTest({150, 150}), nullptr);
        if (image != nullptr) {
            image->setEnabled(true);
        } else {
            panel.object().addComponent<engine::Image>();
        }
        rig.world.runFrame();
        EXPECT_EQ(rig.ui.hitTest({150, 150}), &panel.object());
    }
}
