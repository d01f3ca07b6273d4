/*
 * Checks where a run's safe area comes from: a rect given on the command line first, then the text
 * in the settings store, else the whole screen. The two sources fail differently. A stored text
 * that cannot be used is logged and apply still succeeds, while a command line rect that does not
 * fit makes apply return false with a problem.
 */
#include "app/SafeAreaOption.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/store/SettingsStore.h"

namespace {

// A headless-sized world whose store may hold a developer's safe area.
struct Desktop {
    engine::World world;
    explicit Desktop(const char* stored = nullptr) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        if (stored != nullptr) {
            world.store().setString(app::SafeAreaOption::kStoreKey, stored);
        }
    }
    const engine::PixelRect& safe() { return engine::Screen::of(world).safeArea(); }
};

}  // namespace

TEST(SafeAreaOption, TheCommandLineWinsOverTheStore) {
    Desktop d("0,0,1080,1700");
    std::string problem;
    // The heights differ, 1800 against the stored 1700, so the result tells which source won.
    ASSERT_TRUE(app::SafeAreaOption::apply(d.world, engine::PixelRect{0, 0, 1080, 1800}, problem));
    EXPECT_EQ(d.safe(), (engine::PixelRect{0, 0, 1080, 1800}));
}

TEST(SafeAreaOption, TheStoredRequestAppliesWithoutTheOption) {
    Desktop d("0,96,1080,1704");
    std::string problem;
    ASSERT_TRUE(app::SafeAreaOption::apply(d.world, std::nullopt, problem));
    EXPECT_EQ(d.safe(), (engine::PixelRect{0, 96, 1080, 1704}));
    EXPECT_FALSE(d.world.log().contains("DeveloperSafeArea"));
}

TEST(SafeAreaOption, ADamagedStoredRequestIsLoggedAndTheWholeScreenStaysSafe) {
    // In turn: three numbers, no numbers, a width of zero, and a height beyond the 1920 of the
    // screen.
    for (const char* stored : {"0,0,1080", "top notch", "0,0,0,1800", "0,0,1080,5000"}) {
        Desktop d(stored);
        std::string problem;
        EXPECT_TRUE(app::SafeAreaOption::apply(d.world, std::nullopt, problem)) << stored;
        EXPECT_EQ(d.safe(), (engine::PixelRect{0, 0, 1080, 1920})) << stored;
        EXPECT_TRUE(d.world.log().contains("DeveloperSafeArea")) << stored;
    }
}

TEST(SafeAreaOption, ACommandLineRectOutsideTheRunsScreenIsRefused) {
    Desktop d;
    // Must come before apply, which measures the rect against the current screen: 1080 x 1800
    // would fit the default 1080 x 1920.
    engine::Screen::of(d.world).setSize(540, 960);  // a window
    std::string problem;
    EXPECT_FALSE(app::SafeAreaOption::apply(d.world, engine::PixelRect{0, 0, 1080, 1800}, problem));
    EXPECT_EQ(problem, "--safe-area 0,0,1080,1800 does not fit the 540 x 960 screen of this run");
    EXPECT_EQ(d.safe(), (engine::PixelRect{0, 0, 540, 960}));
}
