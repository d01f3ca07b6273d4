/*
 * Checks how rects turn from anchors, pivot, position and size into screen pixels, with y growing
 * upwards. Placement is worked out in the parent's rect in canvas units, then multiplied by the
 * canvas scale, which comes from the screen size measured against 1080 x 1920. The later tests
 * change the screen or move transforms between frames, so a frame must run before the new layout
 * is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UIRig.h"

using engine::PixelRect;
using engine::UIRect;
using engine::Vec2;

namespace {
void expectRect(const PixelRect& got, const PixelRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

void expectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}
}  // namespace

TEST(UILayout, AnchorsAndPivotPlaceARect) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        PixelRect want;
    };
    // Size is added to the span between the anchors. "stretched, inset" spans 1080 x 1920, so
    // (-20, -40) gives 1060 x 1880, and the centred pivot splits the difference into margins of 10
    // and 20. With equal anchors the span is zero and size stands alone: "top-right" has x = 1080
    // - 10 - 100 = 970.
    const Case cases[] = {
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
        {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {"pivot top-left", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}, {540, 910, 100, 50}},
        {"stretched, inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 1060, 1880}},
        {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 200}, {0, 30, 1080, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UIRig rig;
        UIRect& r = rig.rect(c.name, {}, {});
        r.setAnchors(c.anchorMin, c.anchorMax);
        r.setPivot(c.pivot);
        r.setSize(c.size);
        r.setPosition(c.position);
        // Read before any frame has run: the setters must show at once, and the frame below must
        // not shift the result.
        expectRect(r.screenRect(), c.want);
        rig.world.runFrame();
        expectRect(r.screenRect(), c.want);
    }

    // A child is placed in its parent's rect, not the canvas.
    test::UIRig rig;
    UIRect& panel = rig.rect("Panel", {100, 200}, {400, 300});
    UIRect& corner = rig.rect("Corner", {}, {50, 50}, &panel.object());
    corner.setAnchors({1, 1}, {1, 1});
    corner.setPivot({1, 1});
    // The panel's top right corner is (500, 500); a 50-unit square pivoted there starts at 450.
    expectRect(corner.screenRect(), {450, 450, 50, 50});
}

TEST(UILayout, CanvasScalesRectsWithTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio and 1 the height ratio. Between them the blend is geometric,
    // not linear: ratios 2 and 1 at match 0.5 give sqrt(2), not 1.5.
    const Case cases[] = {
        {1080, 1920, 0, 1},
        {540, 960, 0, 0.5f},
        {2160, 1920, 0, 2},
        {2160, 1920, 1, 1},
        {1080, 2400, 0, 1},
        {1080, 2400, 1, 1.25f},
        {2160, 1920, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        test::UIRig rig;
        engine::Screen::of(rig.world).setSize(c.width, c.height);
        rig.canvas.setMatchWidthOrHeight(c.match);
        UIRect& r = rig.rect("Centred", {}, {200, 100});
        r.setAnchors({.5f, .5f}, {.5f, .5f});
        r.setPivot({.5f, .5f});
        rig.world.runFrame();
        EXPECT_NEAR(rig.canvas.scale(), c.scale, 1e-4f);
        float w = 200 * c.scale;
        float h = 100 * c.scale;
        expectRect(r.screenRect(), {c.width / 2.0f - w / 2, c.height / 2.0f - h / 2, w, h});
    }
}

TEST(UILayout, AnchoredRectsFollowTheScreenAndKeepMovesMadeOnTheTransform) {
    test::UIRig rig;
    UIRect& badge = rig.rect("Badge", {}, {100, 100});
    badge.setAnchors({1, 1}, {1, 1});
    badge.setPivot({1, 1});
    badge.setPosition({-10, -10});
    engine::Screen::of(rig.world).setSize(1080, 2400);
    rig.world.runFrame();
    expectPoint(badge.screenPosition(), {1070, 2390});

    // A move on the transform (a tween) is kept by later layouts...
    badge.transform().setPosition({300, 300, 0});
    rig.world.runFrame();
    expectPoint(badge.screenPosition(), {300, 300});
    // The anchored position is recomputed from the moved transform as an offset from the top right
    // anchor: (-780, -2100).
    expectPoint(badge.position(), {300 - 1080, 300 - 2400});
    // ...and the widget still follows its anchor when the screen changes.
    engine::Screen::of(rig.world).setSize(1080, 1920);
    rig.world.runFrame();
    // That offset is kept when the anchor drops from y = 2400 to 1920, so y becomes 1920 - 2100 =
    // -180.
    expectPoint(badge.screenPosition(), {300, 300 - 480});
}

TEST(UILayout, ScreenPositionsCarryWidgetsBetweenParents) {
    test::UIRig rig;
    engine::Screen::of(rig.world).setSize(540, 960);  // canvas scale 0.5
    UIRect& panel = rig.rect("Panel", {600, 1500}, {400, 300});
    UIRect& label = rig.rect("Money", {50, 100}, {120, 60}, &panel.object());
    label.setPivot({.5f, .5f});
    UIRect& coin = rig.rect("Coin", {0, 0}, {40, 40});
    coin.setPivot({.5f, .5f});
    rig.world.runFrame();
    expectPoint(label.screenPosition(), {(600 + 50) * 0.5f, (1500 + 100) * 0.5f});

    // Screen pixels are the common ground: the label sits under the panel and the coin under the
    // canvas, so their anchored positions cannot be compared directly.
    coin.setScreenPosition(label.screenPosition());
    rig.world.runFrame();
    expectPoint(coin.screenPosition(), label.screenPosition());
    expectRect(coin.screenRect(), {325 - 10, 800 - 10, 20, 20});
}
