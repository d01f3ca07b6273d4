/*
 * Checks where RemoteVariables takes its static values from: a value from the Heron service first,
 * then a default asset, then a built-in fallback. Each test sets up the service or leaves it
 * unstarted, adds the component to an object in the fixture's world and reads the statics. The
 * read happens as the component comes to life, so the service's values and the default fields have
 * to be in place before that moment.
 */
#include "game/core/RemoteVariables.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/game/core/HeronFixture.h"

using game::RemoteVariables;

namespace {

using RemoteVariablesTest = test::HeronFixture;

TEST_F(RemoteVariablesTest, KeysWithoutARemoteValueGetTheirDefaults) {
    engine::SceneObject& holder = world.createObject("Remote");
    // No service is started and no default asset is set, so 120, 1 and false are the component's
    // own fallbacks.
    holder.addComponent<RemoteVariables>();

    EXPECT_EQ(RemoteVariables::interstitialWaitTime, 120);
    EXPECT_EQ(RemoteVariables::interstitial_start_level, 1);
    EXPECT_FALSE(RemoteVariables::show_economy_button);
    EXPECT_EQ(RemoteVariables::instance.get(), holder.getComponent<RemoteVariables>());
    EXPECT_TRUE(holder.survivesSceneLoad());
}

TEST_F(RemoteVariablesTest, DefaultAssetsStandInForMissingKeysOnly) {
    // The service is given one key of the three, which leaves the other two to their assets.
    startHeron(R"({"interstitial_wait_time": 30})");
    engine::SceneObject& holder = world.createObject("Remote");
    holder.setActive(false);  // created when activated, with its fields set
    auto& remote = holder.addComponent<RemoteVariables>();
    remote.interstitialWaitTimeDefault = std::make_shared<game::IntVariable>();
    // 99 differs from both the service's 30 and the built-in 120, so the check below shows which
    // source was used.
    remote.interstitialWaitTimeDefault->Value = 99;
    remote.interstitialStartLevelDefault = std::make_shared<game::IntVariable>();
    remote.interstitialStartLevelDefault->Value = 4;
    remote.showEconomyButtonDefault = std::make_shared<game::BoolVariable>();
    remote.showEconomyButtonDefault->Value = true;
    holder.setActive(true);

    EXPECT_EQ(RemoteVariables::interstitialWaitTime, 30);  // the service's value wins
    EXPECT_EQ(RemoteVariables::interstitial_start_level, 4);
    EXPECT_TRUE(RemoteVariables::show_economy_button);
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
    // The copy's object is gone from the world's lookup only after a frame has run.
    world.runFrame();

    EXPECT_EQ(RemoteVariables::interstitialWaitTime, 30);
    EXPECT_TRUE(RemoteVariables::show_economy_button);
    EXPECT_EQ(world.find("Remote copy"), nullptr);
    EXPECT_EQ(RemoteVariables::instance->object().name(), "Remote");
}

}  // namespace
