/*
 * Checks that the safe area follows the screen size: the whole screen without a request, otherwise
 * the request clipped to the current size.
 */
#include "engine/screen/Screen.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

TEST(Screen, WithoutARequestTheWholeScreenIsSafeAtEverySize) {
    engine::World world;
    engine::Screen& screen = engine::Screen::of(world);
    EXPECT_EQ(screen.safeArea(), (engine::PixelRect{0, 0, 1080, 1920}));
    screen.setSize(540, 960);
    EXPECT_EQ(screen.safeArea(), (engine::PixelRect{0, 0, 540, 960}));
    EXPECT_EQ(screen.requestedSafeArea(), nullptr);
}

TEST(Screen, TheRequestedSafeAreaSurvivesResizesClippedToEachSize) {
    engine::World world;
    engine::Screen& screen = engine::Screen::of(world);
    screen.setSize(540, 960);
    screen.setSafeArea({0, 0, 540, 900});
    struct Step {
        int width, height;
        engine::PixelRect safe;
    };
    // Each size clips the request itself, not the last result: 400 x 700 cuts 540 x 900 down on
    // both sides, yet the next step gets the full 540 x 900 back. A larger screen does not stretch
    // it.
    const Step steps[] = {
        {1920, 1080, {0, 0, 540, 900}},  // fullscreen on a landscape desktop
        {400, 700, {0, 0, 400, 700}},    // a window smaller than the request
        {540, 960, {0, 0, 540, 900}},    // back to the window: the request, whole again
    };
    for (const Step& s : steps) {
        screen.setSize(s.width, s.height);
        EXPECT_EQ(screen.safeArea(), s.safe) << s.width << " x " << s.height;
    }
    screen.clearSafeArea();
    EXPECT_EQ(screen.safeArea(), (engine::PixelRect{0, 0, 540, 960}));
}
