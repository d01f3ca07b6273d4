/*
 * Checks when a world calls the steps of its components: creation, enabling, the first frame step,
 * the frame and after-frame steps, disabling and destruction. Recorders write labelled lines into
 * a journal that a test hands them, and the tests drive a world with calls such as adopt,
 * runFrame, setActive and destroy, then compare the lines and their order. A journal is cleared
 * between phases so that a comparison covers one phase alone. Steps that throw are checked through
 * the world's captured log instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/support/Recorder.h"

using engine::Ref;
using engine::SceneObject;
using engine::World;
using test::Journal;
using test::Recorder;

namespace {

// Two objects, a parent and a child, each with one recorder, built as a template
// and adopted at once as a loaded scene is.
struct LoadedScene {
    Journal journal;  // outlives the world: teardown still writes into it
    World world;
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;

    LoadedScene() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        // Nothing runs on a template, so both recorders are in place before adopt() sets the pair
        // going. On an active object made with createObject, addComponent would create and enable
        // the recorder on the spot.
        parent = &world.createTemplate("Parent");
        child = &world.createTemplate("Child", &parent->transform());
        parent->addComponent<Recorder>(&journal, "P");
        child->addComponent<Recorder>(&journal, "C");
        world.adopt(*parent);
    }
};

}  // namespace

TEST(Lifecycle, LoadedSceneCreatesAllBeforeAnyFirstFrameStep) {
    LoadedScene s;
    // Creation and enabling go object by object, the parent's pair before the child's, and adopt()
    // does both without a frame.
    EXPECT_EQ(s.journal, (Journal{"P.create", "P.enable", "C.create", "C.enable"}));
    s.journal.clear();
    s.world.runFrame();
    // A frame goes in passes over all components: first steps, then frame steps, then after-frame
    // steps. The first step runs once, so the second frame below lacks it.
    EXPECT_EQ(s.journal,
              (Journal{"P.first", "C.first", "P.frame", "C.frame", "P.after", "C.after"}));
    s.journal.clear();
    s.world.runFrame();
    EXPECT_EQ(s.journal, (Journal{"P.frame", "C.frame", "P.after", "C.after"}));
}

TEST(Lifecycle, TemplatesNeverRun) {
    Journal journal;
    World world;
    SceneObject& tmpl = world.createTemplate("T");
    tmpl.addComponent<Recorder>(&journal, "T");
    world.runFrame();
    // An empty journal means that the recorder was not even created, not just that it skipped the
    // frame.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(tmpl.activeInHierarchy());
}

TEST(Lifecycle, DeactivationDisablesAndReactivationDoesNotRecreate) {
    LoadedScene s;
    s.world.runFrame();
    s.journal.clear();
    // This clears the parent's own flag only. The child keeps activeSelf() true and loses just
    // activeInHierarchy(), which is why switching the parent on again brings the child back too.
    s.parent->setActive(false);
    EXPECT_EQ(s.journal, (Journal{"P.disable", "C.disable"}));
    EXPECT_FALSE(s.child->activeInHierarchy());
    EXPECT_TRUE(s.child->activeSelf());
    s.journal.clear();
    s.world.runFrame();
    EXPECT_TRUE(s.journal.empty());
    s.parent->setActive(true);
    EXPECT_EQ(s.journal, (Journal{"P.enable", "C.enable"}));
}

TEST(Lifecycle, ComponentsOfAnInactiveObjectAreCreatedOnFirstActivation) {
    Journal journal;
    World world;
    SceneObject& o = world.createObject("Sleeper");
    // The object must be inactive before the recorder is added, or addComponent would create it at
    // once.
    o.setActive(false);
    o.addComponent<Recorder>(&journal, "S");
    world.runFrame();
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    world.runFrame();
    EXPECT_EQ(journal, (Journal{"S.create", "S.enable", "S.first", "S.frame", "S.after"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButStartsOnlyWhenEnabled) {
    Journal journal;
    World world;
    SceneObject& o = world.createTemplate("O");
    // Disabled while still a template, so adopt() creates the component but skips its enable step.
    // The first frame step is held back until it is enabled, not lost with the frames that pass
    // meanwhile.
    o.addComponent<Recorder>(&journal, "R").setEnabled(false);
    world.adopt(o);
    world.runFrame();
    EXPECT_EQ(journal, (Journal{"R.create"}));
    journal.clear();
    o.getComponent<Recorder>()->setEnabled(true);
    world.runFrame();
    EXPECT_EQ(journal, (Journal{"R.enable", "R.first", "R.frame", "R.after"}));
}

TEST(Lifecycle, DestructionDisablesFirstAndHappensAtTheEndOfTheFrame) {
    LoadedScene s;
    s.world.runFrame();
    s.journal.clear();
    Ref<SceneObject> child(s.child);
    // The parent asks for its own destruction in its frame step. The child shares that fate at
    // once: its frame step, which would come next, is skipped, and at the end of the frame both
    // are disabled before either is destroyed.
    s.parent->getComponent<Recorder>()->whenFrame = [&](Recorder& r) {
        r.world().destroy(*s.parent);
    };
    s.world.runFrame();
    EXPECT_EQ(s.journal, (Journal{"P.frame", "P.disable", "C.disable", "P.destroy", "C.destroy"}))
        << "the destroyed pair skips its remaining steps of the frame";
    EXPECT_FALSE(child);
    EXPECT_EQ(s.world.objectCount(), 0u);
}

TEST(Lifecycle, DestroyedObjectStillAnswersUntilTheEndOfTheFrame) {
    World world;
    SceneObject& o = world.createObject("Doomed");
    Ref<SceneObject> ref(o);
    // Outside a frame, too, destroy() only marks the object. The reference holds until the next
    // runFrame() ends.
    world.destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->isDestroyPending());
    world.runFrame();
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ComponentRemovingItselfDuringCreationFinishesThatStep) {
    Journal journal;
    World world;
    SceneObject& o = world.createTemplate("Dup");
    Recorder& r = o.addComponent<Recorder>(&journal, "D");
    // The removal is asked for in the middle of creation, which still runs to its end line. The
    // component is never enabled, so no disable step comes before its destroy step.
    r.whenCreated = [](Recorder& self) { self.world().destroy(self); };
    world.adopt(o);
    EXPECT_EQ(journal, (Journal{"D.create", "D.create-end"}));
    Ref<Recorder> ref(r);
    world.runFrame();
    EXPECT_EQ(journal, (Journal{"D.create", "D.create-end", "D.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<SceneObject>(o)) << "only the component goes, its object stays";
}

TEST(Lifecycle, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
    Journal journal;
    World world;
    SceneObject& o = world.createObject("Spawner");
    auto& spawner = o.addComponent<Recorder>(&journal, "A");
    spawner.whenFrame = [&](Recorder& self) {
        // frameCount() is already 1 during the first frame, so B is added once only.
        if (self.world().time().frameCount() == 1) {
            self.object().addComponent<Recorder>(&journal, "B");
        }
    };
    world.runFrame();
    // B is created and enabled inside addComponent, in the middle of A's frame step, but sits out
    // the rest of this frame, the after-frame pass included.
    EXPECT_EQ(journal, (Journal{"A.create", "A.enable", "A.first", "A.frame", "B.create",
                                "B.enable", "A.after"}));
    journal.clear();
    world.runFrame();
    EXPECT_EQ(journal, (Journal{"B.first", "A.frame", "B.frame", "A.after", "B.after"}));
}

TEST(Lifecycle, ThrowingComponentIsLoggedAndTheFrameGoesOn) {
    Journal journal;
    World world;
    world.log().setStderr(false);
    world.log().setCapture(true);
    SceneObject& bad = world.createObject("Bad");
    bad.addComponent<Recorder>(&journal, "X").whenFrame = [](Recorder&) {
        throw std::runtime_error("boom");
    };
    // Created after the throwing object, so its frame step comes later in the same pass and proves
    // that the pass went on.
    world.createObject("Good").addComponent<Recorder>(&journal, "G");
    world.runFrame();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "G.frame"), journal.end());
    ASSERT_FALSE(world.log().entries().empty());
    const engine::LogEntry& e = world.log().entries().back();
    EXPECT_EQ(e.level, engine::LogLevel::Error);
    EXPECT_EQ(e.message, "Recorder.onFrame threw: boom");
    EXPECT_EQ(e.context, "Bad");
}

TEST(Lifecycle, ApplicationPauseReachesEnabledComponents) {
    LoadedScene s;
    // With its object inactive the child's recorder is disabled, so it hears neither the pause nor
    // the resume.
    s.child->setActive(false);
    s.journal.clear();
    s.world.setApplicationPaused(true);
    s.world.setApplicationPaused(false);
    EXPECT_EQ(s.journal, (Journal{"P.pause", "P.resume"}));
}

TEST(Lifecycle, GetComponentFindsSubclassesOnParentsAndChildren) {
    LoadedScene s;
    // The search upwards starts at the object itself, so the child's own recorder wins over the
    // parent's.
    EXPECT_EQ(s.child->getComponentInParent<Recorder>(), s.child->getComponent<Recorder>());
    EXPECT_NE(s.parent->getComponentInChildren<engine::Component>(), nullptr);
    EXPECT_EQ(s.parent->getComponentsInChildren<Recorder>().size(), 2u);
    s.child->setActive(false);
    // Inactive objects are left out unless the argument is true.
    EXPECT_EQ(s.parent->getComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(s.parent->getComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST(Lifecycle, ThrowingSystemIsLoggedAndTheFrameGoesOn) {
    struct Faulty : engine::System {
        void onAfterUpdate(engine::World&) override { throw std::runtime_error("broken system"); }
    };
    engine::World world;
    world.log().setStderr(false);
    world.log().setCapture(true);
    world.addSystem<Faulty>();
    world.runFrame();
    // The system throws in both frames. The count of 2 below shows that it neither stops a frame
    // nor keeps the next one from running.
    world.runFrame();
    EXPECT_TRUE(world.log().contains("System.onAfterUpdate threw: broken system"));
    EXPECT_EQ(world.time().frameCount(), 2);
}
