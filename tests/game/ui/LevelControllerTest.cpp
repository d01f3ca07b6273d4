#include "game/ui/LevelController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"

namespace {

// A world whose build holds two scenes that are not levels and `levels` level scenes.
struct Routing {
    engine::World world;
    explicit Routing(int levels) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        std::vector<std::string> names{"Loading", "Menu"};
        for (int i = 1; i <= levels; ++i) {
            names.push_back("Level " + std::to_string(i));
        }
        world.scenes().setBuildList(names);
    }
    game::LevelController& controller() {
        return world.createObject("Level Controller").addComponent<game::LevelController>();
    }
};

}  // namespace

TEST(LevelController, OpensTheStoredLevelsSceneOneFrameAfterStarting) {
    struct Case {
        int storedLevel;  // 0: no key stored
        std::string scene;
    };
    const Case cases[] = {
        {0, "Level 1"}, {7, "Level 7"}, {20, "Level 20"}, {21, "Level 1"}, {40, "Level 20"}};
    for (const Case& c : cases) {
        Routing r(20);
        if (c.storedLevel > 0) {
            r.world.store().setInt(game::Data::Level, c.storedLevel);
        }
        game::LevelController& lc = r.controller();
        r.world.runFrame();  // first frame: the routine starts and waits
        EXPECT_FALSE(r.world.scenes().pending()) << c.storedLevel;
        // The next frame's routines phase asks for the scene; peek before the frame ends.
        lc.StopLoadRoutine();
        ASSERT_TRUE(r.world.scenes().pending()) << c.storedLevel;
        EXPECT_EQ(*r.world.scenes().pending(), c.scene) << c.storedLevel;
    }
}

TEST(LevelController, RequestsOnlyOnce) {
    Routing r(3);
    game::LevelController& lc = r.controller();
    r.world.runFrame();
    lc.StopLoadRoutine();
    EXPECT_TRUE(lc.isNextSceneLoaded);
    r.world.runFrame();  // the failed load (no scene source) leaves the request spent
    lc.StopLoadRoutine();
    EXPECT_FALSE(r.world.scenes().pending()) << "a second request does nothing";
}

TEST(LevelController, ABuildWithoutLevelScenesIsReportedNotDividedByZero) {
    Routing r(0);
    game::LevelController& lc = r.controller();
    r.world.runFrame();
    lc.StopLoadRoutine();
    EXPECT_FALSE(r.world.scenes().pending());
    EXPECT_TRUE(r.world.log().contains("no level scenes"));
}
