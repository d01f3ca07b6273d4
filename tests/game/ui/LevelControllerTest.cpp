#include "game/ui/LevelController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"

namespace {

// Scenes with nothing in them; it notes every scene it was asked to build.
struct EmptyScenes : engine::SceneSource {
    std::vector<std::string> built;
    std::optional<std::vector<engine::SceneObject*>> prepare(engine::World&,
                                                             const std::string& name) override {
        built.push_back(name);
        return std::vector<engine::SceneObject*>{};
    }
};

// A world whose build holds two scenes that are not levels and `levels` level scenes.
struct Routing {
    engine::World world;
    std::shared_ptr<EmptyScenes> scenes = std::make_shared<EmptyScenes>();
    explicit Routing(int levels) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        std::vector<std::string> names{"Loading", "Menu"};
        for (int i = 1; i <= levels; ++i) {
            names.push_back("Level " + std::to_string(i));
        }
        world.scenes().setBuildList(names);
    }
    // Scene loads go to EmptyScenes from here on.
    void buildScenes() { world.scenes().setSource(scenes); }
    game::LevelController& controller() {
        return world.createObject("Level Controller").addComponent<game::LevelController>();
    }
};

}  // namespace

TEST(LevelController, OpensTheStoredLevelsSceneOneFrameAfterStarting) {
    struct Case {
        int storedLevel;  // 0: no key stored; below 0, a damaged store
        std::string scene;
    };
    const Case cases[] = {{0, "Level 1"},   {7, "Level 7"},   {20, "Level 20"}, {21, "Level 1"},
                          {40, "Level 20"}, {-1, "Level 19"}, {-20, "Level 20"}};
    for (const Case& c : cases) {
        Routing r(20);
        if (c.storedLevel != 0) {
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

TEST(LevelController, ItsRoutineOpensTheSceneOnTheSecondFrame) {
    Routing r(20);
    r.buildScenes();
    r.world.store().setInt(game::Data::Level, 7);
    game::LevelController& lc = r.controller();
    r.world.runFrame();
    EXPECT_FALSE(lc.isNextSceneLoaded);
    r.world.runFrame();
    r.world.runFrame();
    EXPECT_EQ(r.scenes->built, std::vector<std::string>{"Level 7"});
    EXPECT_EQ(r.world.scenes().activeSceneName(), "Level 7");
}

TEST(LevelController, LoadsNothingWhenTheStoredLevelsSceneIsAlreadyOpen) {
    Routing r(20);
    r.buildScenes();
    r.world.store().setInt(game::Data::Level, 23);
    ASSERT_TRUE(r.world.loadSceneNow("Level 3"));
    game::LevelController& lc = r.controller();
    for (int i = 0; i < 3; ++i) {
        r.world.runFrame();
    }
    EXPECT_TRUE(lc.isNextSceneLoaded);
    EXPECT_EQ(r.scenes->built, std::vector<std::string>{"Level 3"}) << "only the test's own load";
}

TEST(LevelController, AStopBeforeTheFirstFrameIsTheOneRequest) {
    Routing r(20);
    r.buildScenes();
    game::LevelController& lc = r.controller();
    lc.object().setSurvivesSceneLoad(true);
    lc.setEnabled(false);  // as the menu keeps it until its play button is pressed
    r.world.runFrame();
    lc.StopLoadRoutine();
    r.world.runFrame();
    r.world.store().setInt(game::Data::Level, 5);  // a later request would go elsewhere
    lc.setEnabled(true);
    for (int i = 0; i < 3; ++i) {
        r.world.runFrame();
    }
    EXPECT_EQ(r.scenes->built, std::vector<std::string>{"Level 1"});
}
