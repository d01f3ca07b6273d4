#include "game/core/RemoteVariables.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/game/core/HeronFixture.h"

using game::RemoteVariables;

namespace {

using RemoteVariablesTest = test::HeronFixture;

TEST_F(RemoteVariablesTest, KeysWithoutARemoteValueGetTheirDefaults) {
    engine::SceneObject& holder = world.createObject("Remote");
    holder.addComponent<RemoteVariables>();

    EXPECT_EQ(RemoteVariables::interstitialWaitTime, 120);
    EXPECT_EQ(RemoteVariables::interstitial_start_level, 1);
    EXPECT_FALSE(RemoteVariables::show_economy_button);
    EXPECT_EQ(RemoteVariables::instance.get(), holder.getComponent<RemoteVariables>());
    EXPECT_TRUE(holder.survivesSceneLoad());
}

TEST_F(RemoteVariablesTest, TheFirstComponentReadsOnceAndLaterCopiesDestroyTheirObject) {
    startHeron(R"({"interstitial_wait_time": 30, "show_economy_button": true})");
    engine::SceneObject& first = world.createObject("Remote");
    first.addComponent<RemoteVariables>();
    EXPECT_EQ(RemoteVariables::interstitialWaitTime, 30);
    EXPECT_EQ(RemoteVariables::interstitial_start_level, 1);
    EXPECT_TRUE(RemoteVariables::show_economy_button);

    engine::Heron::of(world).shutdown();  // a fresh read would now give the defaults
    engine::SceneObject& second = world.createObject("Remote copy");
    second.addComponent<RemoteVariables>();
    world.runFrame();

    EXPECT_EQ(RemoteVariables::interstitialWaitTime, 30);
    EXPECT_TRUE(RemoteVariables::show_economy_button);
    EXPECT_EQ(world.find("Remote copy"), nullptr);
    EXPECT_EQ(RemoteVariables::instance->object().name(), "Remote");
}

}  // namespace
