/*
 * Checks which collider pairs report contacts, in what order, and what happens when colliders
 * move, change or vanish. Most tests place labelled boxes in a PhysicsScene, run a few frames and
 * compare its journal, into which each box's ContactLog writes what it hears. phases() drops
 * repeated stays where their number doesn't matter; tests of exact order read the journal itself.
 * Steps are rarer than frames: the first comes in frame 2, and three frames hold two steps, which
 * is enough for an enter and a stay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/scene/Component.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using physics_test::Carrier;
using physics_test::ContactLog;
using physics_test::Journal;
using physics_test::PhysicsScene;

namespace {

// Moves its object by `step` every frame or every physics step.
class Mover : public engine::Component {
    // Depending on perPhysicsStep_, exactly one of the two hooks moves the object. The choice
    // matters for speed: 60 frames hold only 50 steps, so a per-frame mover may move twice between
    // two steps.
    ENGINE_COMPONENT(Mover)

  public:
    Mover() = default;
    Mover(Vec3 step, bool perPhysicsStep) : step_(step), perPhysicsStep_(perPhysicsStep) {}

  protected:
    void onFrame() override {
        if (!perPhysicsStep_) {
            move();
        }
    }
    void onPhysicsStep() override {
        if (perPhysicsStep_) {
            move();
        }
    }

  private:
    // Adds to the world position and leaves any body's velocity alone, so the tests use it on
    // kinematic bodies.
    void move() { transform().setPosition(transform().position() + step_); }
    Vec3 step_;
    bool perPhysicsStep_ = false;
};

const Vec3 kSmall{0.5f, 0.5f, 0.5f};

}  // namespace

// The half sizes add up to 0.25 + 0.5 = 0.75, so contact lasts from x = -0.75 to 0.75: 15 frames
// at 0.1 each, or about 12 steps with a line from either side.
TEST(PhysicsContacts, TriggerCrossingABoxHearsEnterStayExitInOrder) {
    PhysicsScene s;
    SceneObject& t = s.box("T", {-3, 0, 0}, kSmall, true, Carrier::Kinematic);
    t.addComponent<Mover>(Vec3{0.1f, 0, 0}, false);
    s.box("Box", {0, 0, 0});
    s.run(60);
    EXPECT_EQ(s.phases(), (Journal{"T.enter:Box", "Box.enter:T", "T.stay:Box", "Box.stay:T",
                                   "T.exit:Box", "Box.exit:T"}));
    EXPECT_GT(s.journal.size(), 10u) << "stays are reported on every step of the contact";
}

// A pair is reported when at least one side is a trigger and at least one has a body; both
// conditions are needed. The boxes overlap in every row, so only these settings decide.
TEST(PhysicsContacts, ReportOnlyPairsWithATriggerAndABody) {
    struct Case {
        const char* name;
        bool firstTrigger;
        Carrier firstCarrier;
        bool secondTrigger;
        Carrier secondCarrier;
        bool reported;
    };
    const Case cases[] = {
        {"trigger body, fixed solid", true, Carrier::Kinematic, false, Carrier::None, true},
        {"solid body, fixed trigger", false, Carrier::Kinematic, true, Carrier::None, true},
        {"trigger bodies", true, Carrier::Kinematic, true, Carrier::Kinematic, true},
        {"dynamic trigger, fixed solid", true, Carrier::Dynamic, false, Carrier::None, true},
        {"fixed trigger, fixed solid", true, Carrier::None, false, Carrier::None, false},
        {"fixed triggers", true, Carrier::None, true, Carrier::None, false},
        {"solid body, fixed solid", false, Carrier::Kinematic, false, Carrier::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.box("A", {0, 0, 0}, Vec3::one(), c.firstTrigger, c.firstCarrier);
        // A spans -0.5 to 0.5 and B spans 0 to 1, so they overlap by half.
        s.box("B", {0.5f, 0, 0}, Vec3::one(), c.secondTrigger, c.secondCarrier);
        s.run(3);
        EXPECT_EQ(s.phases(), c.reported
                                  ? (Journal{"A.enter:B", "B.enter:A", "A.stay:B", "B.stay:A"})
                                  : Journal{});
    }
}

TEST(PhysicsContacts, RotatedBoxesTouchByTheirTrueShape) {
    // A thin wall turned 45 degrees about y: its bounding box covers both spots, its
    // true box only the second.
    struct Case {
        Vec3 trigger;
        bool touches;
    };
    // The wall is thin along (0.7, 0, -0.7). In that direction its half thickness 0.1 and the
    // trigger's reach 0.35 add up to 0.45; the first spot is 1.41 away and misses, the second 0.42
    // and touches.
    for (const Case& c : {Case{{1, 0, -1}, false}, Case{{0.3f, 0, -0.3f}, true}}) {
        PhysicsScene s;
        SceneObject& wall = s.box("Wall", {0, 0, 0}, {0.2f, 4, 4});
        wall.transform().setRotation(Quat::angleAxis(45, Vec3::up()));
        s.box("T", c.trigger, kSmall, true, Carrier::Kinematic);
        s.run(3);
        EXPECT_EQ(!s.journal.empty(), c.touches) << c.trigger.x;
    }
}

// The expected journal is a single line, so the side that leaves must stay silent about its own
// exit. This holds for disabling, deactivating and both ways of destroying.
TEST(PhysicsContacts, LeavingEndsTheContactForTheSideThatRemains) {
    struct Case {
        const char* name;
        const char* leaver;
        void (*leave)(engine::World&, SceneObject&);
        const char* exitLine;
    };
    const Case cases[] = {
        {"collider disabled", "Box",
         [](engine::World&, SceneObject& o) {
             o.getComponent<engine::BoxCollider>()->setEnabled(false);
         },
         "T.exit:Box"},
        {"object deactivated", "Box", [](engine::World&, SceneObject& o) { o.setActive(false); },
         "T.exit:Box"},
        {"object destroyed", "Box", [](engine::World& w, SceneObject& o) { w.destroy(o); },
         "T.exit:Box"},
        {"destroyed at once", "Box",
         [](engine::World& w, SceneObject& o) { w.destroyImmediate(o); }, "T.exit:Box"},
        {"trigger destroyed", "T", [](engine::World& w, SceneObject& o) { w.destroy(o); },
         "Box.exit:T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.box("T", {0, 0, 0}, kSmall, true, Carrier::Kinematic);
        s.box("Box", {0.5f, 0, 0});
        s.run(3);
        ASSERT_FALSE(s.journal.empty());
        // Drops the enter and stay lines, so that what follows comes from the leaving alone.
        s.journal.clear();
        c.leave(s.world, *s.world.find(c.leaver));
        s.run(3);
        EXPECT_EQ(s.phases(), Journal{c.exitLine});
    }
}

// ContactLog notes its line before it calls whenEnter, so T.enter:B1 precedes the exit that
// destroying B1 causes on the spot. B1 never hears its enter, B2 brings no line at all because its
// enter was still pending, and B3 is reported as usual.
TEST(PhysicsContacts, CallbacksMayDestroyAndCreateObjectsMidDispatch) {
    PhysicsScene s;
    SceneObject& t = s.box("T", {0, 0, 0}, {2, 2, 2}, true, Carrier::Kinematic);
    s.box("B1", {-0.5f, 0, 0});
    s.box("B2", {0, 0, 0});
    s.box("B3", {0.5f, 0, 0});
    // On meeting B1: destroy B1 and B2 (whose enter is still to come) and make a new box.
    t.getComponent<ContactLog>()->whenEnter = [&](engine::Collider& other) {
        // The name check keeps the later enters of B3 and Fresh from running this again. `other`
        // is not used once its object is destroyed.
        if (other.object().name() == "B1") {
            s.world.destroyImmediate(other.object());
            s.world.destroyImmediate(*s.world.find("B2"));
            s.box("Fresh", {0, 0, 0});
        }
    };
    s.run(2);  // the first physics step
    EXPECT_EQ(s.journal, (Journal{"T.enter:B1", "T.exit:B1", "T.enter:B3", "B3.enter:T"}));
    s.journal.clear();
    s.run(1);
    // Fresh was made during the previous dispatch, so it is first met in this step, after the
    // contact that was already running.
    EXPECT_EQ(s.journal, (Journal{"T.stay:B3", "B3.stay:T", "T.enter:Fresh", "Fresh.enter:T"}));
}

TEST(PhysicsContacts, AThrowingHandlerIsLoggedAndTheOtherSideStillHears) {
    PhysicsScene s;
    SceneObject& t = s.box("T", {0, 0, 0}, kSmall, true, Carrier::Kinematic);
    s.box("Box", {0.5f, 0, 0});
    // T's line is in the journal before this throws, so the failure shows in the world's log and
    // not as a missing line.
    t.getComponent<ContactLog>()->whenEnter = [](engine::Collider&) {
        throw std::runtime_error("boom");
    };
    s.run(2);
    EXPECT_TRUE(s.world.log().contains("ContactLog.onContactEnter threw: boom"));
    EXPECT_EQ(s.journal, (Journal{"T.enter:Box", "Box.enter:T"}));
}

// A mover checked only at its poses would step over the wall. Contact lasts a single step, so the
// expected phases hold an enter and an exit but no stay.
TEST(PhysicsContacts, FastMoversMeetAThinWallInTheirPath) {
    // 100 units per second is 2 units per step; the wall is 0.1 thick.
    struct Case {
        const char* name;
        Carrier carrier;
        // The wall reaches 2 to either side and the mover 0.1, so an offset of 3 passes clear of
        // it.
        float x;  // sideways offset of the path
        bool meets;
    };
    const Case cases[] = {
        {"kinematic, moved every step", Carrier::Kinematic, 0, true},
        {"dynamic, flying", Carrier::Dynamic, 0, true},
        {"kinematic, passing beside", Carrier::Kinematic, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& p = s.box("P", {c.x, 0, 0}, {0.2f, 0.2f, 0.2f}, true, c.carrier);
        if (c.carrier == Carrier::Kinematic) {
            p.addComponent<Mover>(Vec3{0, 0, 2}, true);
        } else {
            // box() turns gravity off for its bodies, so the flight stays level.
            p.getComponent<engine::PhysicsBody>()->setVelocity({0, 0, 100});
        }
        // The wall lies between two of the mover's poses: [11, 11.1] between z = 10 and z = 12.
        s.box("Wall", {0, 0, 11.05f}, {4, 4, 0.1f});
        s.run(30);
        EXPECT_EQ(s.phases(),
                  c.meets ? (Journal{"P.enter:Wall", "Wall.enter:P", "P.exit:Wall", "Wall.exit:P"})
                          : Journal{});
    }
}

// Within each pair, too, the collider enabled first hears first: here B0 to B7 precede T, so each
// box's line comes before T's line about it.
TEST(PhysicsContacts, ReportsFollowTheOrderCollidersWereEnabledIn) {
    // Builds a new scene on each call, so the second run shares nothing with the first and must
    // still give the same journal.
    auto journalOfOneRun = [] {
        PhysicsScene s;
        // Scattered so that space and creation order disagree; the trigger comes last,
        // so the broadphase finds its pairs in the order of its own tree.
        const Vec3 spots[] = {{1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, -1},
                              {0, 0, 1},  {-1, 0, 0},  {0, 1, 0},  {1, 0, -1}};
        int n = 0;
        for (Vec3 spot : spots) {
            s.box(std::string("B") + std::to_string(n++), spot, kSmall);
        }
        // Reaches 2 from the origin on each axis, so it holds all eight spots at once.
        s.box("T", {0, 0, 0}, {4, 4, 4}, true, Carrier::Kinematic);
        s.run(2);
        return s.journal;
    };
    Journal first = journalOfOneRun();
    Journal expected;
    for (int i = 0; i < 8; ++i) {
        std::string b = std::string("B") + std::to_string(i);
        expected.push_back(b + ".enter:T");
        expected.push_back("T.enter:" + b);
    }
    EXPECT_EQ(first, expected);
    EXPECT_EQ(journalOfOneRun(), first);
}

// Each row starts without a report: the first two are too far apart, with T ending at 0.25 and Box
// starting at 1, and the third overlaps as two solids. The change alone must then bring the enter,
// without anything moving.
TEST(PhysicsContacts, ColliderChangesAtRunTimeTakeEffect) {
    struct Case {
        const char* name;
        Vec3 start;
        bool trigger;
        void (*change)(engine::BoxCollider&);
    };
    const Case cases[] = {
        {"grown",
         {0, 0, 0},
         true,
         [](engine::BoxCollider& c) {
             c.setSize({4, 4, 4});
         }},
        {"centre moved",
         {0, 0, 0},
         true,
         [](engine::BoxCollider& c) {
             c.setCenter({1.5f, 0, 0});
         }},
        {"made a trigger", {1.5f, 0, 0}, false, [](engine::BoxCollider& c) { c.setTrigger(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& t = s.box("T", c.start, kSmall, c.trigger, Carrier::Kinematic);
        s.box("Box", {1.5f, 0, 0});
        s.run(3);
        ASSERT_TRUE(s.journal.empty());
        c.change(*t.getComponent<engine::BoxCollider>());
        // Two more frames bring two steps, one for the enter and one for the stay.
        s.run(2);
        EXPECT_EQ(s.phases(), (Journal{"T.enter:Box", "Box.enter:T", "T.stay:Box", "Box.stay:T"}));
    }
}

TEST(PhysicsContacts, ATeleportedColliderSkipsWhatLiesOnTheWay) {
    // Between two steps the trigger jumps from z = 0 to z = 6, over a box at z = 3:
    // a move is swept through the box, a teleport is not.
    for (bool teleport : {false, true}) {
        SCOPED_TRACE(teleport ? "teleported" : "moved");
        PhysicsScene s;
        SceneObject& t = s.box("T", {0, 0, 0}, kSmall, true, Carrier::Kinematic);
        s.box("Box", {0, 0, 3});
        s.run(1);
        t.transform().setPosition({0, 0, 6});
        if (teleport) {
            t.getComponent<engine::BoxCollider>()->teleport();
        }
        s.run(3);
        // The moved trigger ends at z = 5.75 to 6.25, well past the box's far face at 3.5, so the
        // step after the sweep reports the exit and there is no stay.
        EXPECT_EQ(s.phases(),
                  teleport ? Journal{}
                           : (Journal{"T.enter:Box", "Box.enter:T", "T.exit:Box", "Box.exit:T"}));
    }
}

TEST(PhysicsContacts, CollidersFollowTheirParentsMovesAfterAnotherOnTheObjectLeft) {
    // Three triggers on a child object; one is disabled, then the parent carries the
    // child onto a box: both left must still follow.
    for (int leaving : {0, 1, 2}) {
        SCOPED_TRACE(leaving);
        PhysicsScene s;
        SceneObject& parent = s.world.createObject("Parent");
        SceneObject& t = s.world.createObject("T", &parent.transform());
        t.transform().setLocalPosition({-3, 0, 0});
        engine::BoxCollider* colliders[3];
        for (engine::BoxCollider*& c : colliders) {
            c = &t.addComponent<engine::BoxCollider>();
            c->setSize(kSmall);
            c->setTrigger(true);
        }
        t.addComponent<engine::PhysicsBody>().setKinematic(true);
        t.addComponent<ContactLog>(&s.journal, "T");
        s.box("Box", {0, 0, 0});
        s.run(2);
        colliders[leaving]->setEnabled(false);
        // The child sits at -3 from its parent, so this puts it at the origin, on the box. The
        // child's own local position doesn't change.
        parent.transform().setPosition({3, 0, 0});
        s.run(2);
        // Contacts are reported per collider, so the two that remain give two lines on each side;
        // a collider left behind would make it one.
        EXPECT_EQ(std::count(s.journal.begin(), s.journal.end(), "T.enter:Box"), 2);
        EXPECT_EQ(std::count(s.journal.begin(), s.journal.end(), "Box.enter:T"), 2);
    }
}
