// A pair whose two colliders did not change since the last step keeps its last
// answer without a new box test; these are the changes that must still count.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsScene.h"

using engine::SceneObject;
using engine::Vec3;
using physics_test::Carrier;
using physics_test::Journal;
using physics_test::PhysicsScene;

// The unit boxes overlap by 0.1: the trigger ends at x = 0.5 and the box begins at 0.4. Every
// change breaks this contact in its own way, by pose, scale, collider size or loss of the body,
// and each must make the pair be tested again. Shrunk to 0.1, for example, the box begins at 0.85.
TEST(PhysicsStillPairs, AStillContactStaysEveryStepAndEndsWhenEitherSideChanges) {
    struct Case {
        const char* name;
        void (*change)(SceneObject& trigger, SceneObject& box);
    };
    const Case cases[] = {
        {"trigger moved away",
         [](SceneObject& t, SceneObject&) {
             t.transform().setPosition({5, 0, 0});
         }},
        {"box moved away",
         [](SceneObject&, SceneObject& b) {
             b.transform().setPosition({5, 0, 0});
         }},
        {"box shrunk",
         [](SceneObject&, SceneObject& b) {
             b.transform().setLocalScale({0.1f, 0.1f, 0.1f});
         }},
        {"collider resized",
         [](SceneObject&, SceneObject& b) {
             b.getComponent<engine::BoxCollider>()->setSize({0.1f, 0.1f, 0.1f});
         }},
        {"body removed",
         [](SceneObject&, SceneObject& b) {
             b.getComponent<engine::PhysicsBody>()->setEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& trigger = s.box("Trigger", {0, 0, 0}, Vec3::one(), true);
        SceneObject& box = s.box("Box", {0.9f, 0, 0}, Vec3::one(), false, Carrier::Kinematic);
        s.run(30);
        // phases() lists a run of repeated stays once, while the journal itself keeps growing with
        // them.
        Journal expected{"Trigger.enter:Box", "Box.enter:Trigger", "Trigger.stay:Box",
                         "Box.stay:Trigger"};
        ASSERT_EQ(s.phases(), expected);
        std::size_t before = s.journal.size();
        s.run(6);  // five steps, give or take one: each side hears stay in each
        // At least four steps with two lines each make 8, which proves that a pair left untested
        // is still reported.
        EXPECT_GE(s.journal.size(), before + 8);
        EXPECT_EQ(s.phases(), expected) << "only stays meanwhile";
        c.change(trigger, box);
        s.run(6);
        expected.push_back("Trigger.exit:Box");
        expected.push_back("Box.exit:Trigger");
        EXPECT_EQ(s.phases(), expected);
    }
}

// Neither object has a body at first, so the overlap is no contact. Adding one changes no pose or
// size, yet it must count as a change to the pair.
TEST(PhysicsStillPairs, ABodyAddedToAStillBoxStartsItsContact) {
    PhysicsScene s;
    s.box("Trigger", {0, 0, 0}, Vec3::one(), true);
    SceneObject& box = s.box("Box", {0.9f, 0, 0});
    s.run(5);
    EXPECT_TRUE(s.journal.empty()) << "no body: no contact";
    box.addComponent<engine::PhysicsBody>().setKinematic(true);
    // Long enough for one step but not for two, as a second would add stay lines.
    s.run(2);
    Journal expected{"Trigger.enter:Box", "Box.enter:Trigger"};
    EXPECT_EQ(s.phases(), expected);
}

// The wall spans x = -0.05 to 0.05, and the mover overlaps it neither at -3 nor at 3, so only the
// path between them gives the enter. On the next step neither collider has changed, but keeping
// the last answer would hold a contact that exists nowhere; the pair has to be tested again and
// end.
TEST(PhysicsStillPairs, AMoverThatSweptThroughAWallAndStoppedLeavesItNextStep) {
    PhysicsScene s;
    s.box("Wall", {0, 0, 0}, {0.1f, 4, 4});
    SceneObject& mover = s.box("Mover", {-3, 0, 0}, {0.2f, 0.2f, 0.2f}, true, Carrier::Kinematic);
    s.run(3);
    mover.transform().setPosition({3, 0, 0});  // through the wall within one step
    s.run(1);
    // Wall, made first, is listed first although Mover is the trigger.
    ASSERT_EQ(s.phases(), (Journal{"Wall.enter:Mover", "Mover.enter:Wall"}));
    s.run(3);  // stands still beyond the wall
    EXPECT_EQ(s.phases(), (Journal{"Wall.enter:Mover", "Mover.enter:Wall", "Wall.exit:Mover",
                                   "Mover.exit:Wall"}));
}
