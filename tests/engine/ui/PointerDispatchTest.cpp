/*
 * Feeds pointer events into a UI and checks which widget receives them. An event takes effect when
 * the next frame runs, so the tests alternate feeding and running, or let the rig's tap do both.
 * The hit goes to the topmost widget that catches the pointer and, if that one handles nothing, on
 * to its parent. The raw pointer keeps its own state whatever the UI catches.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIRig.h"

using engine::Button;
using engine::Vec2;

using Counter = test::ClickCounter;

TEST(UIPointer, AButtonClicksOnlyOnPressAndReleaseOnIt) {
    struct Case {
        const char* name;
        Vec2 down, up;
        bool interactable;
        bool oneFrame;  // press and release in the same frame
        int clicks;
    };
    const Vec2 on{150, 150};
    const Vec2 off{700, 700};
    const Case cases[] = {
        {"press and release on it", on, on, true, false, 1},
        {"a tap within one frame", on, on, true, true, 1},
        {"press on it, release elsewhere", on, off, true, false, 0},
        {"press elsewhere, release on it", off, on, true, false, 0},
        {"not interactable", on, on, false, false, 0},
    };
    // A fresh rig for each case keeps pointer state and clicks from carrying over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UIRig rig;
        Button& button = rig.rect("Play", {100, 100}, {200, 100}).object().addComponent<Button>();
        button.setInteractable(c.interactable);
        Counter counter;
        button.onClick().add(&counter, &Counter::click);
        if (c.oneFrame) {
            // Both events are queued before the frame, so the press must not be lost when the
            // release follows it; a press seen only as "held at frame time" would miss this click.
            rig.pointer.feedDown(c.down);
            rig.pointer.feedUp(c.up);
            rig.world.runFrame();
        } else {
            rig.tap(c.down, c.up);
        }
        EXPECT_EQ(counter.clicks, c.clicks);
    }
}

TEST(UIPointer, PointerDownEntriesFireOnThePress) {
    test::UIRig rig;
    auto& trigger =
        rig.rect("TapToStart", {0, 0}, {1080, 600}).object().addComponent<engine::EventTrigger>();
    std::vector<Vec2> presses;
    trigger.onPointerDown().addOwned(&presses, [&presses](Vec2 p) { presses.push_back(p); });

    rig.pointer.feedDown({300, 200});
    rig.world.runFrame();
    // The list must hold exactly one entry, so this also checks that the press fired once and
    // passed on its screen position.
    EXPECT_EQ(presses, std::vector<Vec2>{Vec2(300, 200)});  // at the press, before any release
    rig.pointer.feedUp({300, 200});
    rig.world.runFrame();
    rig.tap({300, 1000}, {300, 1000});  // outside its rect
    // Still one: neither the release of the first press nor the tap at y = 1000, above the
    // 600-high rect, adds an entry.
    EXPECT_EQ(presses.size(), 1u);
}

TEST(UIPointer, TheTopmostWidgetTakesThePointer) {
    test::UIRig rig;
    // Two overlapping buttons: the later sibling is on top where they overlap. The
    // first has an icon child that catches the pointer but handles nothing: a press
    // on the icon goes to the button under it.
    Button& back = rig.rect("Back", {0, 0}, {400, 400}).object().addComponent<Button>();
    Button& front = rig.rect("Front", {200, 200}, {400, 400}).object().addComponent<Button>();
    rig.rect("Icon", {10, 10}, {50, 50}, &back.object()).object().addComponent<engine::Image>();
    Counter backClicks;
    Counter frontClicks;
    back.onClick().add(&backClicks, &Counter::click);
    front.onClick().add(&frontClicks, &Counter::click);

    // The buttons overlap from (200, 200) to (400, 400), so this tap lies in both and must count
    // for the front one alone.
    rig.tap({300, 300}, {300, 300});
    // The icon covers 10 to 60 on both axes, so this tap hits it first and reaches the back button
    // as its parent.
    rig.tap({30, 30}, {30, 30});
    EXPECT_EQ(frontClicks.clicks, 1);
    EXPECT_EQ(backClicks.clicks, 1);

    // A canvas with a higher sort order covers both.
    engine::SceneObject& popupRoot = rig.world.createObject("Popup");
    popupRoot.addComponent<engine::Canvas>().setSortOrder(1);
    popupRoot.addComponent<engine::Image>();  // a full-screen shade
    rig.tap({300, 300}, {300, 300});
    // The count is unchanged from before the popup: the shade takes the tap although it has no
    // click handler, and nothing passes through to the canvas below.
    EXPECT_EQ(frontClicks.clicks, 1);
    EXPECT_EQ(rig.ui.hitTest({300, 300}), &popupRoot);
}

TEST(UIPointer, PointerOverUIAnswersForWidgetsThatCatchThePointer) {
    struct Case {
        const char* name;
        Vec2 at;
        bool held;
        bool over;
    };
    // A text alone does not catch the pointer, so the label case is false although the finger is
    // within its rect. The last case uses the image's own point, which shows that the answer also
    // needs a finger down.
    const Case cases[] = {
        {"over an image", {150, 150}, true, true},
        {"over a plain label", {150, 650}, true, false},
        {"over nothing", {800, 1500}, true, false},
        {"no finger down", {150, 150}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UIRig rig;
        rig.rect("Panel", {100, 100}, {200, 200}).object().addComponent<engine::Image>();
        rig.rect("Score", {100, 600}, {200, 100}).object().addComponent<engine::Text>();
        rig.pointer.feedDown(c.at);
        if (!c.held) {
            rig.pointer.feedUp(c.at);
            rig.world.runFrame();  // the frame of the tap; the next one has no finger down
        }
        rig.world.runFrame();
        EXPECT_EQ(rig.ui.pointerOverUI(), c.over);
    }
}

TEST(UIPointer, TheRawPointerStillReportsPressesOverUI) {
    test::UIRig rig;
    Button& button = rig.rect("Button", {0, 0}, {1080, 1920}).object().addComponent<Button>();
    Counter counter;
    button.onClick().add(&counter, &Counter::click);
    rig.pointer.feedDown({540, 960});
    rig.world.runFrame();
    // The button covers the whole screen, so the press is certainly over UI, yet the raw pointer
    // must report it as well.
    EXPECT_TRUE(rig.ui.pointerOverUI());
    EXPECT_TRUE(rig.pointer.pressedThisFrame());
    EXPECT_TRUE(rig.pointer.held());
    rig.pointer.feedMove({600, 960});
    rig.world.runFrame();
    // The delta is the movement within this frame, 600 - 540 = 60.
    EXPECT_EQ(rig.pointer.delta(), Vec2(60, 0));
    rig.pointer.feedUp({600, 960});
    rig.world.runFrame();
    EXPECT_TRUE(rig.pointer.releasedThisFrame());
    // Moving 60 pixels between press and release does not cancel the click, because the release is
    // still on the button.
    EXPECT_EQ(counter.clicks, 1);
}
