/*
 * Checks that a second Singleton component gives way to the first, and that an instance whose
 * object is being destroyed no longer blocks a new one.
 */
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace {

class Solo final : public game::Singleton<Solo> {
    ENGINE_COMPONENT(Solo)
};

TEST(Singleton, ADuplicateRemovesItselfAndAGoneInstanceCountsAsAbsent) {
    engine::World world;
    Solo& first = world.createObject("First").addComponent<Solo>();
    Solo& duplicate = world.createObject("Second").addComponent<Solo>();
    EXPECT_EQ(Solo::instance.get(), &first);
    EXPECT_TRUE(duplicate.isDestroyPending());
    // Removal waits for the frame to run. The object "Second" stays in the world and loses just
    // its component.
    world.runFrame();
    EXPECT_EQ(world.find("Second")->getComponent<Solo>(), nullptr);

    // Destroyed this frame already counts as gone: the next one takes over.
    world.destroy(first.object());
    Solo& next = world.createObject("Third").addComponent<Solo>();
    EXPECT_EQ(Solo::instance.get(), &next);
    EXPECT_FALSE(next.isDestroyPending());
}

}  // namespace
