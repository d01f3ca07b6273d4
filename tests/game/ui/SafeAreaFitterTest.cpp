/*
 * Checks that the fitter writes the screen's safe area into the anchors of its widget as fractions
 * of the screen, and does so once. The anchor tests set up the screen first, then add the
 * component and run a frame before they read the rectangle. The last test builds its own world,
 * since it needs an object with no rectangle, and looks for the log line.
 */
#include "game/ui/SafeAreaFitter.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/UIRect.h"

namespace {

// A 1080 x 1920 screen with the given safe area and a widget to fit.
struct Fitting {
    engine::World world;
    engine::SceneObject& widget = world.createObject("Safe Area");
    engine::UIRect& rect = widget.addComponent<engine::UIRect>();
    explicit Fitting(engine::PixelRect safe) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        engine::Screen::of(world).setSize(1080, 1920);
        engine::Screen::of(world).setSafeArea(safe);
    }
};

}  // namespace

TEST(SafeAreaFitter, AnchorsTheRectangleToTheSafeAreaOnCreation) {
    struct Case {
        const char* name;
        engine::PixelRect safe;
        engine::Vec2 min, max;
    };
    // The rectangles are x, y, width, height, so the far anchor is position plus size over the
    // screen: the left inset gives 108 / 1080 = 0.1 and (96 + 1728) / 1920 = 0.95.
    const Case cases[] = {
        {"whole screen", {0, 0, 1080, 1920}, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {"notch at the top", {0, 0, 1080, 1800}, {0.0f, 0.0f}, {1.0f, 0.9375f}},
        {"left inset", {108, 96, 972, 1728}, {0.1f, 0.05f}, {1.0f, 0.95f}},
    };
    for (const Case& c : cases) {
        Fitting f(c.safe);
        f.widget.addComponent<game::SafeAreaFitter>();
        f.world.runFrame();
        EXPECT_FLOAT_EQ(f.rect.anchorMin().x, c.min.x) << c.name;
        EXPECT_FLOAT_EQ(f.rect.anchorMin().y, c.min.y) << c.name;
        EXPECT_FLOAT_EQ(f.rect.anchorMax().x, c.max.x) << c.name;
        EXPECT_FLOAT_EQ(f.rect.anchorMax().y, c.max.y) << c.name;
    }
}

TEST(SafeAreaFitter, DoesNotFollowALaterChangeOfTheSafeArea) {
    Fitting f({0, 0, 1080, 1800});
    f.widget.addComponent<game::SafeAreaFitter>();
    f.world.runFrame();
    // A fitter that followed this change would move both edges: the lower anchor to 120 / 1920 =
    // 0.0625, the upper to 1.
    engine::Screen::of(f.world).setSafeArea({0, 120, 1080, 1800});
    f.world.runFrame();
    EXPECT_FLOAT_EQ(f.rect.anchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(f.rect.anchorMax().y, 0.9375f);
}

TEST(SafeAreaFitter, LogsAndLeavesAnObjectWithoutARectangle) {
    engine::World world;
    world.log().setStderr(false);
    world.log().setCapture(true);
    world.createObject("Bare").addComponent<game::SafeAreaFitter>();
    world.runFrame();
    EXPECT_TRUE(world.log().contains("no UIRect"));
}
