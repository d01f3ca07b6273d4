/*
 * Tests a pool that hands out copies of a template and takes them back for reuse. take() gives an
 * active object, reusing a kept one before making another, and giveBack() deactivates it and keeps
 * it up to a maximum. The counts of active and inactive objects must stay right through double
 * returns, overflow and outside destruction. The log is captured so that tests can tell an error
 * from silence.
 */
#include "engine/pool/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::ObjectPool;
using engine::PoolSettings;

namespace {

class Gun : public engine::Component {
    ENGINE_COMPONENT(Gun)
};

struct PoolFixture : ::testing::Test {
    engine::World world;
    Gun* gunTemplate = nullptr;

    void SetUp() override {
        world.log().setStderr(false);
        world.log().setCapture(true);
        gunTemplate = &world.createTemplate("Gun").addComponent<Gun>();
    }
    ObjectPool<Gun> pool(int startCapacity, int maxKept) {
        PoolSettings s;
        s.startCapacity = startCapacity;
        s.maxKept = maxKept;
        return ObjectPool<Gun>(*gunTemplate, s);
    }
};

}  // namespace

// Kept objects work as a stack: a then c go back, so c then a come out. b stays out throughout,
// hence one active and three in all.
TEST_F(PoolFixture, ReusesTheMostRecentlyReturnedFirst) {
    ObjectPool<Gun> guns = pool(0, 10);
    Gun* a = guns.take();
    Gun* b = guns.take();
    Gun* c = guns.take();
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->object().activeInHierarchy());
    guns.giveBack(*a);
    guns.giveBack(*c);
    EXPECT_FALSE(c->object().activeInHierarchy());
    EXPECT_EQ(guns.countActive(), 1);
    EXPECT_EQ(guns.countInactive(), 2);
    EXPECT_EQ(guns.take(), c);
    EXPECT_EQ(guns.take(), a);
    EXPECT_TRUE(a->object().activeInHierarchy());
    EXPECT_EQ(guns.countAll(), 3);
}

TEST_F(PoolFixture, RefusesAnObjectGivenBackTwice) {
    ObjectPool<Gun> guns = pool(0, 10);
    Gun* a = guns.take();
    guns.giveBack(*a);
    // Refused with a single log line. Counted again, it would drive the active count to -1 and
    // hand the same gun to two takers.
    guns.giveBack(*a);
    EXPECT_EQ(world.log().entries().size(), 1u);
    EXPECT_TRUE(world.log().contains("'Gun' is already in the pool"));
    EXPECT_EQ(guns.countInactive(), 1);
    EXPECT_EQ(guns.countActive(), 0);
    EXPECT_EQ(guns.take(), a);
    EXPECT_EQ(guns.countInactive(), 0);
}

TEST_F(PoolFixture, DiscardsReturnsBeyondTheMaximumKept) {
    ObjectPool<Gun> guns = pool(0, 2);
    Gun* a = guns.take();
    Gun* b = guns.take();
    // A Ref, unlike a plain pointer, can be asked whether its object is gone; this third return
    // exceeds the two kept and is destroyed.
    engine::Ref<Gun> c = guns.take();
    guns.giveBack(*a);
    guns.giveBack(*b);
    guns.giveBack(*c);
    world.runFrame();
    EXPECT_FALSE(c);
    EXPECT_EQ(guns.countInactive(), 2);
    EXPECT_EQ(guns.countAll(), 2);
}

TEST_F(PoolFixture, StartCapacityMakesInactiveObjectsUpFront) {
    // Read after SetUp made the template, so the difference is the pool's own three objects.
    std::size_t before = world.objectCount();
    ObjectPool<Gun> guns = pool(3, 5);
    EXPECT_EQ(world.objectCount(), before + 3);
    EXPECT_EQ(guns.countInactive(), 3);
    Gun* a = guns.take();
    EXPECT_EQ(world.objectCount(), before + 3);  // taken from the pool, not made
    EXPECT_TRUE(a->object().activeInHierarchy());
}

TEST_F(PoolFixture, KeptObjectDestroyedElsewhereIsDroppedSilently) {
    ObjectPool<Gun> guns = pool(2, 5);
    Gun* a = guns.take();
    Gun* b = guns.take();
    guns.giveBack(*a);
    guns.giveBack(*b);
    // b went back last and would be next out. The pool must notice it is dead, leave it out of the
    // count and give a instead, without logging.
    world.destroyImmediate(b->object());
    EXPECT_EQ(guns.countInactive(), 1);
    EXPECT_EQ(guns.take(), a);
    EXPECT_TRUE(world.log().entries().empty());
}
