// An animator from a template file, on a copy kept idle from load and shown in
// play: its creation and its plays allocate nothing, and it plays as a live copy.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/FileWorld.h"
#include "tests/support/IdleShelf.h"

using engine::SceneObject;
using test::allocationsIn;

namespace {

struct AnimatorIdleCopy : ::testing::Test, test::FileWorld {
    AnimatorIdleCopy() : FileWorld("tests/engine/animation/files") {
        components.add<engine::Animator>();
        assetTypes.add<engine::AnimatorController>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
};

}  // namespace

TEST_F(AnimatorIdleCopy, CreatesAndPlaysWithoutAllocatingAndCarriesOnWhenShownAgain) {
    SceneObject* waver = loader.loadTemplate(world, "templates/Waver.json");
    ASSERT_NE(waver, nullptr);
    test::IdleShelf played(world);
    test::IdleShelf shelf(world);
    played.copy(*waver);  // one copy plays first: the animation system exists by then
    played.setActive(true);
    frames(2);
    played.setActive(false);
    frames(1);
    engine::Transform& flag = *shelf.copy(*waver).transform().find("Flag");
    EXPECT_EQ(allocationsIn([&] {
                  shelf.setActive(true);
                  frames(15);
              }),
              0u);
    EXPECT_NEAR(flag.localPosition().y, 0.5f, 1e-3f);  // a quarter of the way up the wave
    EXPECT_EQ(allocationsIn([&] {
                  shelf.setActive(false);
                  shelf.setActive(true);
                  frames(15);
              }),
              0u);
    EXPECT_NEAR(flag.localPosition().y, 1.0f, 1e-3f);  // shown again, it carries on
    EXPECT_TRUE(world.log().entries().empty());
}
