/*
 * Checks that debris taken from a pool of prepared copies matches a piece instantiated on the
 * spot. The tests that drop pieces build a DropRig, call Fill with its inactive shelves object,
 * then Take and Launch in that order. Take reports in pooled whether the copy came off the shelf.
 * Fresh makes the piece to compare with by plain instantiation, and ExpectSameTree compares the
 * two trees. When its lifetime is over, a pooled copy goes back to the shelf and can be taken
 * again, while a fresh one is destroyed.
 */
#include "game/gameplay/DebrisPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/gameplay/Debris.h"
#include "tests/support/SameTree.h"

using engine::SceneObject;
using engine::Vec3;
using game::DebrisPool;

namespace {

constexpr Vec3 kVelocity{1.0f, 2.0f, -3.0f};
constexpr float kLifetime = 1.0f;

// A piece to drop under a turned, scaled and moved parent: a drawn pouch with a
// number, a glint, two models of which the second shows, and a part on that model.
struct DropRig {
    engine::World world;  // 1/60 s frames
    SceneObject& shelves = world.createObject("Shelves");
    SceneObject& parent = world.createObject("Belt");
    SceneObject& source = world.createObject("Holster", &parent.transform());
    std::shared_ptr<engine::Material> leather = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> gold = std::make_shared<engine::Material>();
    DebrisPool pool;

    DropRig() {
        world.log().setStderr(false);
        // Captured instead of printed, so that a test can demand at its end that a drop and its
        // return wrote no entry.
        world.log().setCapture(true);
        shelves.setActive(false);
        parent.transform().setPosition({1.0f, 2.0f, 3.0f});
        parent.transform().setEulerAngles({0.0f, 30.0f, 10.0f});
        // Half scale together with the turn makes local and world values differ: the source's
        // local 2.25 on x lies 1.125 world units from the belt. A copy that mixed the two up would
        // not match.
        parent.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        source.transform().setLocalPosition({2.25f, 0.0f, 0.0f});
        source.addComponent<engine::MeshRenderer>().setSharedMaterial(leather);
        source.addComponent<engine::TextMesh>().setText("1");
        world.createObject("Glint", &source.transform());
        world.createObject("Model 1", &source.transform()).setActive(false);
        SceneObject& shown = world.createObject("Model 2", &source.transform());
        world.createObject("Barrel", &shown.transform()).transform().setLocalPosition({0, 0, 1});
    }
    // What the belt shows by now: another number, another model, a part and the
    // pouch grown, a material swapped.
    void ChangeSource() {
        source.getComponent<engine::TextMesh>()->setText("7");
        source.getComponent<engine::MeshRenderer>()->setSharedMaterial(gold);
        source.transform().setLocalScale({0.9f, 0.9f, 0.9f});
        // Both lookups of a switched-off model rely on find seeing inactive objects: Model 1 is
        // off until this line, and Model 2 is off by the time Barrel is looked up below it.
        source.transform().find("Model 1")->object().setActive(true);
        source.transform().find("Model 2")->object().setActive(false);
        source.transform().find("Model 2/Barrel")->setLocalScale({0.2f, 0.2f, 0.2f});
    }
    // Passes the source's world pose and present parent, the same arguments Fresh hands to
    // instantiate, so that any difference between the two copies comes from the pool.
    DebrisPool::Copy Take() {
        const engine::Transform& t = source.transform();
        return pool.Take(source, t.position(), t.rotation(), t.parent());
    }
    // The copy world.instantiate makes of the source now, launched as before pooling.
    SceneObject& Fresh() {
        const engine::Transform& t = source.transform();
        SceneObject& copy = world.instantiate(source, t.position(), t.rotation(), t.parent());
        game::LaunchDebris(copy, kVelocity, kLifetime);
        return copy;
    }
    void Seconds(float s) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
        // number does not lose one: 1.1 s gives 66 frames.
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) {
            world.runFrame();
        }
    }
};

}  // namespace

TEST(DebrisPool, TheCopyTakenLooksAsAFreshCopyOfTheSourceNow) {
    DropRig rig;
    // Filled before ChangeSource, so the shelved copies are out of date and the take has to bring
    // them up to the source's present look.
    rig.pool.Fill(rig.source, rig.shelves.transform(), 2);
    ASSERT_EQ(rig.pool.IdleCount(), 2);
    rig.ChangeSource();

    SceneObject& fresh = rig.Fresh();
    const DebrisPool::Copy copy = rig.Take();
    ASSERT_TRUE(copy.pooled);
    EXPECT_EQ(rig.pool.IdleCount(), 1);
    rig.pool.Launch(copy, kVelocity, kLifetime);

    EXPECT_EQ(fresh.transform().parent(), nullptr);
    EXPECT_EQ(copy.object->transform().parent(), nullptr);
    // The source is at 0.45 in the world by now, the belt's 0.5 times its own 0.9. The two
    // detached pieces are compared with each other, not with that number.
    EXPECT_EQ(copy.object->transform().lossyScale(), fresh.transform().lossyScale());
    test::ExpectSameTree(fresh, *copy.object);
}

TEST(DebrisPool, ADryPoolStillDropsAFreshCopyAndOnlyShelfCopiesComeBack) {
    DropRig rig;
    rig.pool.Fill(rig.source, rig.shelves.transform(), 1);
    const DebrisPool::Copy first = rig.Take();
    rig.pool.Launch(first, kVelocity, kLifetime);
    // One copy was shelved and the first take used it, so this one finds the shelf empty.
    const DebrisPool::Copy second = rig.Take();
    ASSERT_TRUE(first.pooled);
    ASSERT_FALSE(second.pooled);
    rig.pool.Launch(second, kVelocity, kLifetime);

    EXPECT_EQ(second.object->transform().parent(), nullptr);
    ASSERT_NE(second.object->getComponent<engine::PhysicsBody>(), nullptr);
    EXPECT_EQ(second.object->getComponent<engine::PhysicsBody>()->velocity(), kVelocity);
    // A Ref turns false once its object is destroyed, so it can still be asked after the flight,
    // when a plain reference to the fresh piece would dangle.
    engine::Ref<SceneObject> pooled(*first.object);
    engine::Ref<SceneObject> fresh(*second.object);
    rig.Seconds(kLifetime + 0.1f);
    EXPECT_FALSE(fresh);
    ASSERT_TRUE(pooled);
    EXPECT_FALSE(pooled->activeSelf());
    EXPECT_EQ(pooled->transform().parent(), &rig.pool.Shelf()->transform());
    // One, as filled, and not two: the fresh piece did not join the shelf.
    EXPECT_EQ(rig.pool.IdleCount(), 1);
    EXPECT_TRUE(rig.world.log().entries().empty());
}

// Only a copy of the pool's own source, with the tree the copies have, comes off
// the shelf: a child added since (a collected gun landing) gives a fresh copy.
TEST(DebrisPool, ASourceWhoseTreeChangedGetsAFreshCopy) {
    DropRig rig;
    rig.pool.Fill(rig.source, rig.shelves.transform(), 1);
    rig.world.createObject("Collected Gun", &rig.source.transform());
    EXPECT_FALSE(rig.Take().pooled);
    // A refused take leaves the shelved copy where it was.
    EXPECT_EQ(rig.pool.IdleCount(), 1);
    const engine::Transform& other = rig.parent.transform();
    // The belt is not the object the pool was filled from, so it is refused even though a copy is
    // waiting.
    EXPECT_FALSE(rig.pool.Take(rig.parent, other.position(), other.rotation(), nullptr).pooled);
}

TEST(DebrisPool, ACopyBackFromAFlightCarriesNothingOfIt) {
    DropRig rig;
    rig.pool.Fill(rig.source, rig.shelves.transform(), 1);
    const DebrisPool::Copy flight = rig.Take();
    rig.pool.Launch(flight, kVelocity, kLifetime);
    // What the flight did to it: a spin from a hit, a part put out, a number rewritten.
    flight.object->getComponent<engine::PhysicsBody>()->setAngularVelocity({4.0f, 0.0f, 0.0f});
    // Child 0 is the Glint, the first child made under the source.
    flight.object->transform().child(0).object().setActive(false);
    flight.object->getComponent<engine::TextMesh>()->setText("x");
    rig.Seconds(kLifetime + 0.1f);
    ASSERT_EQ(rig.pool.IdleCount(), 1);

    rig.ChangeSource();
    rig.source.transform().setLocalPosition({0.75f, 0.5f, 0.0f});
    SceneObject& fresh = rig.Fresh();
    const DebrisPool::Copy again = rig.Take();
    ASSERT_TRUE(again.pooled);
    // The pool held a single copy, so this must be the object that flew before; otherwise the
    // checks below would say nothing about reuse.
    EXPECT_EQ(again.object, flight.object);
    rig.pool.Launch(again, kVelocity, kLifetime);
    test::ExpectSameTree(fresh, *again.object);
    EXPECT_EQ(again.object->getComponent<engine::PhysicsBody>()->velocity(), kVelocity);
    // The 4 set on the first flight would spin this one too if it were carried over.
    EXPECT_EQ(again.object->getComponent<engine::PhysicsBody>()->angularVelocity(), Vec3{});
}

TEST(DebrisPool, CopiesCoverEveryPieceAliveAtOnce) {
    // The three results equal the first number over the second, rounded up, plus one: 3 gives 4,
    // 3.75 gives 5 and 18.75 gives 20.
    EXPECT_EQ(DebrisPool::CopiesAlive(3.0f, 1.0f), 4);    // a piece back at 3 s, one taken then
    EXPECT_EQ(DebrisPool::CopiesAlive(3.0f, 0.8f), 5);    // 3.75 pieces alive
    EXPECT_EQ(DebrisPool::CopiesAlive(3.0f, 0.16f), 20);  // 18.75
}
