// Steps that change the tree while the world walks it (activation, deactivation,
// destruction): each case records the order of the steps that run.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::Ref;
using engine::SceneObject;
using engine::World;

namespace {

using Journal = std::vector<std::string>;

// Notes its enable, disable and destroy steps; runs `act` once, in the step named `actOn`.
class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)

  public:
    Probe() = default;
    // A probe that runs any step needs this constructor, since note() writes through the journal
    // pointer without a check.
    Probe(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    std::string actOn;
    std::function<void()> act;

  protected:
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    // Writes the line first and acts second, so the line of the acting step stands before all
    // lines that its action causes.
    void note(const std::string& hook) {
        journal_->push_back(label_ + "." + hook);
        if (hook == actOn && act) {
            // The action leaves the member before it runs. It may set off further steps of this
            // same probe, which must not run it again, and the local copy stays whole even if the
            // action destroys the probe's object.
            std::function<void()> once = std::move(act);
            act = nullptr;
            once();
        }
    }
    Journal* journal_ = nullptr;
    std::string label_;
};

// Root (A (A1, A2), B (B1, B2)) and C beside it; A has a second probe, "A#2".
struct Tree {
    Journal journal;  // outlives the world: teardown still writes into it
    World world;
    // References rather than pointers, because the cases destroy some of these objects and probes.
    std::map<std::string, Ref<SceneObject>> objects;
    std::map<std::string, Ref<Probe>> probes;

    // A parent must be added before its children, as add() looks it up by name and map::at throws
    // for an unknown one. The second probe of A comes after A's first, and the walks keep that
    // order.
    Tree() {
        add("Root", "");
        add("A", "Root");
        add("A1", "A");
        add("A2", "A");
        add("B", "Root");
        add("B1", "B");
        add("B2", "B");
        add("C", "");
        probes["A#2"] = Ref<Probe>(&at("A").addComponent<Probe>(&journal, "A#2"));
        world.runFrame();
        // The whole tree is created and enabled by now. Dropping those lines leaves only what the
        // case itself causes.
        journal.clear();
    }
    void add(const std::string& name, const std::string& parent) {
        SceneObject& o =
            world.createObject(name, parent.empty() ? nullptr : &at(parent).transform());
        objects[name] = Ref<SceneObject>(o);
        probes[name] = Ref<Probe>(&o.addComponent<Probe>(&journal, name));
    }
    // The object must still exist when this is called, as the reference is followed unchecked.
    SceneObject& at(const std::string& name) { return *objects.at(name); }
};

// One case: the trigger starts a walk over the tree, and the actor's probe changes the tree from
// inside that walk. The functions take the tree as an argument, so a case holds no state of its
// own.
struct NestedCase {
    const char* name;
    std::function<void(Tree&)> arrange;  // before the journal starts (may be empty)
    const char* actor;                   // the probe that acts
    const char* actOn;                   // in this step
    std::function<void(Tree&)> act;      // what it does there
    std::function<void(Tree&)> trigger;  // the call under test
    Journal expected;
};

void deactivate(Tree& t, const char* name) {
    t.at(name).setActive(false);
}

// destroy() only marks the object. The frame that follows carries the destruction out at its end,
// so the steps of both calls land in the journal.
void destroyAtFrameEnd(Tree& t, const char* name) {
    t.world.destroy(t.at(name));
    t.world.runFrame();
}

// Walks go top down: an object's components in order, then its children. A change made inside a
// step runs in full before the walk goes on, so when A1's disable step deactivates B, the lines of
// B, B1 and B2 stand between those of A1 and A2. The walk then passes over what is no longer in
// the state it expects: if A is activated again in its first disable step, A#2, A1 and A2 get no
// disable line.
const std::vector<NestedCase>& nestedCases() {
    // Destruction disables the whole subtree before the first destroy step. A destroy() asked for
    // during the removal at the end of a frame is served in the same frame, after the current
    // subtree: B follows A2. destroyImmediate() does not wait, so B's lines come before
    // A2.destroy. Destroying A again while it is being destroyed adds no lines.
    static const std::vector<NestedCase> cases = {
        {"a disable step deactivates another subtree",
         nullptr,
         "A1",
         "disable",
         [](Tree& t) { deactivate(t, "B"); },
         [](Tree& t) { deactivate(t, "A"); },
         {"A.disable", "A#2.disable", "A1.disable", "B.disable", "B1.disable", "B2.disable",
          "A2.disable"}},
        {"a disable step destroys a later sibling at once",
         nullptr,
         "A2",
         "disable",
         [](Tree& t) { t.world.destroyImmediate(t.at("B")); },
         [](Tree& t) { deactivate(t, "Root"); },
         {"Root.disable", "A.disable", "A#2.disable", "A1.disable", "A2.disable", "B.disable",
          "B1.disable", "B2.disable", "B.destroy", "B1.destroy", "B2.destroy"}},
        {"a disable step activates its own object again",
         nullptr,
         "A",
         "disable",
         [](Tree& t) { t.at("A").setActive(true); },
         [](Tree& t) { deactivate(t, "A"); },
         {"A.disable", "A.enable"}},
        {"a disable step removes its object's next component at once",
         nullptr,
         "A",
         "disable",
         [](Tree& t) { t.world.destroyImmediate(*t.probes.at("A#2")); },
         [](Tree& t) { deactivate(t, "A"); },
         {"A.disable", "A#2.disable", "A#2.destroy", "A1.disable", "A2.disable"}},
        {"a disable step asks to destroy a later subtree",
         nullptr,
         "A",
         "disable",
         [](Tree& t) { t.world.destroy(t.at("B")); },
         [](Tree& t) {
             // The mark set on B does not take it out of this walk: it is disabled in its turn,
             // after A2. The frame then adds only destroy lines, since a component already
             // disabled is not disabled twice.
             deactivate(t, "Root");
             t.world.runFrame();
         },
         {"Root.disable", "A.disable", "A#2.disable", "A1.disable", "A2.disable", "B.disable",
          "B1.disable", "B2.disable", "B.destroy", "B1.destroy", "B2.destroy"}},
        {"an enable step deactivates a child",
         [](Tree& t) { deactivate(t, "A"); },
         "A#2",
         "enable",
         [](Tree& t) { deactivate(t, "A1"); },
         [](Tree& t) { t.at("A").setActive(true); },
         {"A.enable", "A#2.enable", "A2.enable"}},
        {"an enable step creates a child under its object",
         [](Tree& t) { deactivate(t, "A"); },
         "A",
         "enable",
         [](Tree& t) {
             // A3 is enabled inside addComponent, before A#2 gets its turn. The walk that goes on
             // afterwards does not enable it a second time.
             t.world.createObject("A3", &t.at("A").transform())
                 .addComponent<Probe>(&t.journal, "A3");
         },
         [](Tree& t) { t.at("A").setActive(true); },
         {"A.enable", "A3.enable", "A#2.enable", "A1.enable", "A2.enable"}},
        {"a destroy step asks to destroy a sibling",
         nullptr,
         "A1",
         "destroy",
         [](Tree& t) { t.world.destroy(t.at("B")); },
         [](Tree& t) { destroyAtFrameEnd(t, "A"); },
         {"A.disable", "A#2.disable", "A1.disable", "A2.disable", "A.destroy", "A#2.destroy",
          "A1.destroy", "A2.destroy", "B.disable", "B1.disable", "B2.disable", "B.destroy",
          "B1.destroy", "B2.destroy"}},
        {"a destroy step destroys a sibling at once",
         nullptr,
         "A1",
         "destroy",
         [](Tree& t) { t.world.destroyImmediate(t.at("B")); },
         [](Tree& t) { destroyAtFrameEnd(t, "A"); },
         {"A.disable", "A#2.disable", "A1.disable", "A2.disable", "A.destroy", "A#2.destroy",
          "A1.destroy", "B.disable", "B1.disable", "B2.disable", "B.destroy", "B1.destroy",
          "B2.destroy", "A2.destroy"}},
        {"a destroy step destroys the root being destroyed at once",
         nullptr,
         "A2",
         "destroy",
         [](Tree& t) { t.world.destroyImmediate(t.at("A")); },
         [](Tree& t) { destroyAtFrameEnd(t, "A"); },
         {"A.disable", "A#2.disable", "A1.disable", "A2.disable", "A.destroy", "A#2.destroy",
          "A1.destroy", "A2.destroy"}},
        {"a disable step during destruction destroys a child at once",
         nullptr,
         "A",
         "disable",
         [](Tree& t) { t.world.destroyImmediate(t.at("A2")); },
         [](Tree& t) { t.world.destroyImmediate(t.at("A")); },
         {"A.disable", "A2.disable", "A2.destroy", "A#2.disable", "A1.disable", "A.destroy",
          "A#2.destroy", "A1.destroy"}},
        {"a disable step during destruction deactivates the next root",
         nullptr,
         "A1",
         "disable",
         [](Tree& t) { deactivate(t, "C"); },
         [](Tree& t) { destroyAtFrameEnd(t, "Root"); },
         {"Root.disable", "A.disable", "A#2.disable", "A1.disable", "C.disable", "A2.disable",
          "B.disable", "B1.disable", "B2.disable", "Root.destroy", "A.destroy", "A#2.destroy",
          "A1.destroy", "A2.destroy", "B.destroy", "B1.destroy", "B2.destroy"}},
    };
    return cases;
}

}  // namespace

TEST(NestedWalks, StepsThatChangeTheTreeMidWalk) {
    for (const NestedCase& c : nestedCases()) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case, because most cases leave objects destroyed or inactive.
        Tree t;
        if (c.arrange) {
            c.arrange(t);
            t.journal.clear();
        }
        // The probe is armed only after the arranging call. Its action runs once, so a step during
        // the arranging must not use it up.
        Probe& actor = *t.probes.at(c.actor);
        actor.actOn = c.actOn;
        actor.act = [&t, &c] { c.act(t); };
        c.trigger(t);
        // Compared while the tree still lives, as its teardown adds more lines to the journal.
        EXPECT_EQ(t.journal, c.expected);
    }
}
