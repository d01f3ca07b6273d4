#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/GameTypes.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"

namespace {

// The shipped assets folder, loaded with every type the game registers.
struct Shipped {
    engine::HeadlessGame game{{HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes};
    engine::World& world = game.world();

    Shipped() {
        world.log().setStderr(false);
        world.log().setCapture(true);
    }
};

}  // namespace

TEST(ShippedScenes, EveryBuildSceneLoads) {
    Shipped s;
    ASSERT_GT(s.world.scenes().sceneCount(), 0);
    for (const std::string& name : s.world.scenes().buildList()) {
        EXPECT_TRUE(s.world.loadSceneNow(name)) << name;
    }
}

TEST(ShippedScripts, EveryScriptRunsToItsEnd) {
    int scripts = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(HOLSTER_SOURCE_DIR "/assets/scripts")) {
        SCOPED_TRACE(entry.path().string());
        Shipped s;
        std::ostringstream out;
        engine::ScriptSession session(s.world, out, s.game.firstScene());
        auto problem = session.runFile(entry.path().string());
        EXPECT_FALSE(problem) << problem->message();
        EXPECT_NE(out.str(), "");
        ++scripts;
    }
    EXPECT_GT(scripts, 0);
}
