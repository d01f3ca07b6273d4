/*
 * Checks that copies from a pool cannot be told from newly instantiated ones, and what becomes of
 * them when they are given back. Fill makes idle copies on a shelf, Take brings one out and
 * matches it to the source's present state, and Give shelves it again. When no idle copy fits,
 * Take instantiates one marked as not pooled, and Give destroys that one. The fixture builds a
 * source with children and components, and most comparisons set a pooled copy beside a fresh one.
 */
#include "game/helper/TemplatePool.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/support/SameTree.h"

using engine::SceneObject;
using game::TemplatePool;

namespace {

// A picture to show under a turned, scaled and moved parent: a drawn plate with a
// number, a hidden glow and a label below it.
struct PopupRig {
    // The world comes first because the members below are created from it, and it is destroyed
    // last, after the pool.
    engine::World world;  // 1/60 s frames
    SceneObject& shelves = world.createObject("Shelves");
    SceneObject& parent = world.createObject("Canvas");
    SceneObject& source = world.createObject("Money Image");
    std::shared_ptr<engine::Material> paper = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> gold = std::make_shared<engine::Material>();
    TemplatePool pool;

    PopupRig() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        // The shelf hangs under this inactive object, so idle copies are inactive in the scene
        // whatever their own flag says.
        shelves.setActive(false);
        // A turn, a scale and an offset together make world and local poses differ, so a copy
        // placed in the wrong space shows up.
        parent.transform().setPosition({1.0f, 2.0f, 3.0f});
        parent.transform().setEulerAngles({0.0f, 30.0f, 10.0f});
        parent.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        source.addComponent<engine::MeshRenderer>().setSharedMaterial(paper);
        world.createObject("Glow", &source.transform()).setActive(false);
        SceneObject& label = world.createObject("Label", &source.transform());
        label.addComponent<engine::TextMesh>().setText("+1");
        label.transform().setLocalPosition({0.0f, -1.0f, 0.0f});
    }
    // What the source looks like by now: another number, material and size, the glow on.
    void ChangeSource() {
        // Only values change here, not children or components, so copies made earlier still fit
        // the source.
        source.transform().find("Label")->object().getComponent<engine::TextMesh>()->setText("+9");
        source.getComponent<engine::MeshRenderer>()->setSharedMaterial(gold);
        source.transform().setLocalScale({0.9f, 0.9f, 0.9f});
        source.transform().find("Glow")->object().setActive(true);
    }
    static constexpr engine::Vec3 kAt{4.0f, 0.5f, -2.0f};
    // Take and Fresh pass the same source, pose and parent, so any difference between their
    // results comes from the pool.
    TemplatePool::Copy Take() {
        return pool.Take(source, kAt, engine::Quat::identity(), &parent.transform());
    }
    SceneObject& Fresh() {
        return world.instantiate(source, kAt, engine::Quat::identity(), &parent.transform());
    }
};

// The copy under the fresh copy's parent, and every node alike.
void ExpectSameCopy(const SceneObject& fresh, const SceneObject& pooled) {
    EXPECT_EQ(pooled.transform().parent(), fresh.transform().parent());
    test::ExpectSameTree(fresh, pooled);
}

}  // namespace

TEST(TemplatePool, ACopyGivenBackAndTakenAgainLooksAsAFreshCopyOfTheSourceNow) {
    PopupRig rig;
    rig.pool.Fill(rig.source, rig.shelves.transform(), 2);
    ASSERT_EQ(rig.pool.IdleCount(), 2);
    const TemplatePool::Copy first = rig.Take();
    ASSERT_TRUE(first.pooled);
    EXPECT_EQ(rig.pool.IdleCount(), 1);
    // What its time out did to it: moved, its label rewritten and hidden.
    first.object->transform().setPosition({9.0f, 9.0f, 9.0f});
    // These edits leave traces that a reused copy must not show: a moved root, a rewritten label
    // and a hidden child.
    SceneObject& label = first.object->transform().find("Label")->object();
    label.getComponent<engine::TextMesh>()->setText("+123");
    label.setActive(false);
    rig.pool.Give(first);
    EXPECT_FALSE(first.object->activeSelf());
    EXPECT_EQ(first.object->transform().parent(), &rig.pool.Shelf()->transform());
    EXPECT_EQ(rig.pool.IdleCount(), 2);

    // The source changes while the copy is on the shelf, so the next Take must read the source
    // again; restoring the state from Fill would give "+1" and the old material.
    rig.ChangeSource();
    SceneObject& fresh = rig.Fresh();
    const TemplatePool::Copy again = rig.Take();
    ASSERT_TRUE(again.pooled);
    // Two copies are idle, and the one given back last comes out first. That makes this the edited
    // copy, not an untouched one.
    EXPECT_EQ(again.object, first.object);
    ExpectSameCopy(fresh, *again.object);
    // Reuse must not log anything.
    EXPECT_TRUE(rig.world.log().entries().empty());
}

TEST(TemplatePool, ACopyTakenInItsLocalPoseLooksAsAFreshCopyUnderTheParent) {
    PopupRig rig;
    // This Take has no pose argument, so the source's own local position and turn must carry over
    // under the new parent.
    rig.source.transform().setLocalPosition({0.25f, 1.5f, -4.0f});
    rig.source.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    rig.pool.Fill(rig.source, rig.shelves.transform(), 1);
    rig.ChangeSource();
    SceneObject& fresh = rig.world.instantiate(rig.source, &rig.parent.transform());
    const TemplatePool::Copy copy = rig.pool.Take(rig.source, &rig.parent.transform());
    ASSERT_TRUE(copy.pooled);
    ExpectSameCopy(fresh, *copy.object);
}

TEST(TemplatePool, ADryPoolGivesAFreshCopyThatIsDestroyedWhenGivenBack) {
    PopupRig rig;
    rig.pool.Fill(rig.source, rig.shelves.transform(), 1);
    const TemplatePool::Copy shelved = rig.Take();
    // The single idle copy is already out, so this Take has to instantiate one.
    const TemplatePool::Copy fresh = rig.Take();
    ASSERT_TRUE(shelved.pooled);
    ASSERT_FALSE(fresh.pooled);
    ExpectSameCopy(rig.Fresh(), *fresh.object);
    engine::Ref<SceneObject> gone(*fresh.object);
    rig.pool.Give(fresh);
    // The frame lets the destruction take effect before the reference is read.
    rig.world.runFrame();
    EXPECT_FALSE(gone);
    // The fresh copy was not added to the shelf, and the pooled one is still out.
    EXPECT_EQ(rig.pool.IdleCount(), 0);
}

// A copy given back once its shelf went with its scene is destroyed, not orphaned.
TEST(TemplatePool, ACopyGivenBackAfterItsShelfWentIsDestroyed) {
    PopupRig rig;
    rig.pool.Fill(rig.source, rig.shelves.transform(), 1);
    const TemplatePool::Copy copy = rig.Take();
    engine::Ref<SceneObject> shelf(rig.pool.Shelf());
    // The shelf goes with its parent, but the copy is out under the other parent and lives on.
    rig.world.destroy(rig.shelves);
    rig.world.runFrame();
    ASSERT_FALSE(shelf);
    engine::Ref<SceneObject> out(*copy.object);
    // This form of Give takes the shelf as a pointer, null by now, so there is nowhere to put the
    // copy and it is destroyed.
    TemplatePool::Give(*copy.object, shelf.get());
    rig.world.runFrame();
    EXPECT_FALSE(out);
}

// Only the pool's own source, with the tree the copies have, comes off the shelf.
TEST(TemplatePool, ASourceWhoseTreeChangedOrAnotherSourceGetsAFreshCopy) {
    struct Case {
        const char* what;
        void (*change)(PopupRig&);
    };
    const Case cases[] = {
        {"a child more",
         [](PopupRig& r) { r.world.createObject("Sparkle", &r.source.transform()); }},
        {"a component more", [](PopupRig& r) { r.source.addComponent<engine::TextMesh>(); }},
        {"a child going",
         [](PopupRig& r) { r.world.destroy(r.source.transform().find("Glow")->object()); }},
    };
    // Each case gets its own rig, so one change to the source cannot carry over into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupRig rig;
        rig.pool.Fill(rig.source, rig.shelves.transform(), 1);
        c.change(rig);
        // No frame runs after the change, so for the child being destroyed the mismatch must be
        // noticed at once.
        EXPECT_FALSE(rig.Take().pooled);
        // The copy that did not fit stays on the shelf.
        EXPECT_EQ(rig.pool.IdleCount(), 1);
    }
    PopupRig rig;
    rig.pool.Fill(rig.source, rig.shelves.transform(), 1);
    // The pool was filled from rig.source, so asking for a copy of rig.parent must bypass the idle
    // one.
    EXPECT_FALSE(rig.pool.Take(rig.parent, {}, engine::Quat::identity(), nullptr).pooled);
}

// The owner's own components ride after the source's and still let copies fit.
TEST(TemplatePool, CopiesKeepTheComponentsTheirFitGave) {
    PopupRig rig;
    // The callback runs on the copies Fill makes and adds a collider the source does not have.
    rig.pool.Fill(rig.source, rig.shelves.transform(), 1, [](SceneObject& copy) {
        copy.addComponent<engine::BoxCollider>().setEnabled(false);
    });
    const TemplatePool::Copy copy = rig.Take();
    ASSERT_TRUE(copy.pooled);
    // One component more than the source must not count as a changed tree, and the collider must
    // come through Take still disabled.
    ASSERT_EQ(copy.object->components().size(), rig.source.components().size() + 1);
    EXPECT_FALSE(copy.object->getComponent<engine::BoxCollider>()->enabled());
}

TEST(TemplatePool, ACopiedPoolStartsEmpty) {
    PopupRig rig;
    rig.pool.Fill(rig.source, rig.shelves.transform(), 1);
    // Copying takes over neither the shelf nor the idle copies, so the two pools cannot hand out
    // the same object.
    const TemplatePool copied = rig.pool;
    EXPECT_EQ(copied.Shelf(), nullptr);
    EXPECT_EQ(copied.IdleCount(), 0);
}
