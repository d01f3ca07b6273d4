#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "app/demo/DemoRunner.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

// The shipped assets folder, loaded with every type the game registers.
struct Shipped {
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    std::unique_ptr<engine::AssetLibrary> assets;
    std::shared_ptr<engine::FileSceneSource> source;
    engine::World world;

    Shipped() {
        app::registerGameTypes(components, assetTypes);
        assets = std::make_unique<engine::AssetLibrary>(
            engine::AssetFolder(HOLSTER_SOURCE_DIR "/assets"), assetTypes);
        source = std::make_shared<engine::FileSceneSource>(
            std::make_shared<engine::SceneLoader>(*assets));
        world.log().setStderr(false);
        world.log().setCapture(true);
        world.setRegistry(&components);
        world.scenes().setSource(source);
    }
};

}  // namespace

TEST(ShippedScenes, EveryBuildSceneLoads) {
    Shipped s;
    ASSERT_TRUE(s.source->loadBuildList(s.world));
    ASSERT_GT(s.world.scenes().sceneCount(), 0);
    for (const std::string& name : s.world.scenes().buildList()) {
        EXPECT_TRUE(s.world.loadSceneNow(name)) << name;
    }
}

TEST(ShippedScenes, TheDemoRunPassesItsGatesAndFinishes) {
    Shipped s;
    ASSERT_TRUE(s.world.loadSceneNow("Demo"));
    for (int i = 0; i < 400; ++i) {
        s.world.runFrame();
    }
    auto* runner = s.world.find("Hand")->getComponent<demo::DemoRunner>();
    EXPECT_EQ(runner->gatesPassed, 3);
    EXPECT_TRUE(runner->finished);
    EXPECT_TRUE(s.world.log().contains("Passed Gate 2"));
}
