// The frame loop walks per-hook lists of the components that override a hook.
// A walk must behave as a walk over every started component in creation order
// that checks each one when it gets there, whatever the steps it calls enable,
// disable, add or destroy; systems run by their declared rank.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::SceneObject;
using engine::World;

namespace {

using Journal = std::vector<std::string>;

// Notes its per-frame steps; `act` runs inside onFrame once, on the frame it is set for.
class Step : public engine::Component {
    ENGINE_COMPONENT(Step)

  public:
    Step() = default;
    Step(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    std::function<void(Step&)> act;

  protected:
    void onFrame() override {
        note("frame");
        if (auto once = std::exchange(act, nullptr)) {
            once(*this);
        }
    }
    void onAfterFrame() override { note("after"); }
    void onApplicationPause(bool) override { note("pause"); }

    void note(const char* hook) {
        if (journal_ != nullptr) {
            journal_->push_back(label_ + "." + hook);
        }
    }
    Journal* journal_ = nullptr;
    std::string label_;
};

// Overrides nothing of its own: it takes its base's per-frame step only.
class DerivedStep final : public Step {
    ENGINE_COMPONENT(DerivedStep)

  public:
    using Step::Step;
};

// No hook at all.
class Inert final : public engine::Component {
    ENGINE_COMPONENT(Inert)
};

// Makes a new step when told of a pause.
class Maker final : public engine::Component {
    ENGINE_COMPONENT(Maker)

  public:
    Journal* journal = nullptr;

  protected:
    void onApplicationPause(bool) override {
        journal->push_back("maker.pause");
        world().createObject("New").addComponent<Step>(journal, "new");
    }
};

// Three steps A, B, C in creation order, each frame's journal kept.
struct Rig {
    World world;
    Journal journal;
    std::vector<Step*> steps;

    Rig() {
        for (const char* label : {"A", "B", "C"}) {
            steps.push_back(&world.createObject(label).addComponent<Step>(&journal, label));
        }
        world.runFrame();  // all start
        journal.clear();
    }
    Journal frame() {
        journal.clear();
        world.runFrame();
        Journal frames;
        for (const std::string& line : journal) {
            if (line.ends_with(".frame")) {
                frames.push_back(line.substr(0, line.size() - 6));
            }
        }
        return frames;
    }
};

}  // namespace

TEST(HookLists, ChangesMadeDuringAWalkActWhereTheWalkMeetsThem) {
    struct Case {
        const char* name;
        int actor;                             // the step that acts in its onFrame
        std::function<void(Rig&)> before;      // set-up before the frame
        std::function<void(Rig&, Step&)> act;  // what the actor does
        std::vector<std::string> frame, next;  // the onFrame calls of that frame and the next
    };
    auto disable = [](int i) { return [i](Rig& r, Step&) { r.steps[i]->setEnabled(false); }; };
    auto enable = [](int i) { return [i](Rig& r, Step&) { r.steps[i]->setEnabled(true); }; };
    auto off = [](int i) { return [i](Rig& r) { r.steps[i]->setEnabled(false); }; };
    const Case cases[] = {
        {"disabling one ahead skips it", 0, nullptr, disable(2), {"A", "B"}, {"A", "B"}},
        {"disabling one behind leaves this walk alone",
         2,
         nullptr,
         disable(0),
         {"A", "B", "C"},
         {"B", "C"}},
        {"enabling one ahead runs it now", 0, off(2), enable(2), {"A", "B", "C"}, {"A", "B", "C"}},
        {"enabling one behind runs it next frame",
         2,
         off(0),
         enable(0),
         {"B", "C"},
         {"A", "B", "C"}},
        {"off and on again ahead runs it once",
         0,
         nullptr,
         [](Rig& r, Step&) {
             r.steps[1]->setEnabled(false);
             r.steps[1]->setEnabled(true);
         },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"deactivating the object ahead skips it",
         0,
         nullptr,
         [](Rig& r, Step&) { r.steps[1]->object().setActive(false); },
         {"A", "C"},
         {"A", "C"}},
        {"destroying one ahead skips it",
         0,
         nullptr,
         [](Rig& r, Step&) { r.world.destroy(r.steps[1]->object()); },
         {"A", "C"},
         {"A", "C"}},
        {"destroying one ahead at once skips it",
         0,
         nullptr,
         [](Rig& r, Step&) { r.world.destroyImmediate(r.steps[1]->object()); },
         {"A", "C"},
         {"A", "C"}},
        {"destroying itself at once goes on with the next",
         1,
         nullptr,
         [](Rig& r, Step& self) { r.world.destroyImmediate(self.object()); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"a step added now starts next frame",
         0,
         nullptr,
         [](Rig& r, Step&) { r.world.createObject("D").addComponent<Step>(&r.journal, "D"); },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.before) {
            c.before(rig);
        }
        rig.steps[static_cast<std::size_t>(c.actor)]->act = [&rig, &c](Step& self) {
            c.act(rig, self);
        };
        EXPECT_EQ(rig.frame(), c.frame);
        EXPECT_EQ(rig.frame(), c.next);
    }
}

TEST(HookLists, AStepInheritedFromABaseRunsAndHooklessComponentsStillStart) {
    World world;
    Journal journal;
    SceneObject& object = world.createObject("Mixed");
    Inert& inert = object.addComponent<Inert>();
    object.addComponent<DerivedStep>(&journal, "derived");
    EXPECT_EQ(inert.hooks(), 0);
    world.runFrame();
    world.runFrame();
    EXPECT_EQ(journal,
              (Journal{"derived.frame", "derived.after", "derived.frame", "derived.after"}));
}

TEST(HookLists, ThePauseReachesEnabledComponentsButNotOnesItsStepsMake) {
    World world;
    Journal journal;
    Step& first = world.createObject("First").addComponent<Step>(&journal, "first");
    world.createObject("Off").addComponent<Step>(&journal, "off").setEnabled(false);
    (void)first;
    // Not started yet: the pause still reaches it, as it reaches every enabled component.
    world.createObject("Maker").addComponent<Maker>().journal = &journal;
    world.setApplicationPaused(true);
    EXPECT_EQ(journal, (Journal{"first.pause", "maker.pause"}));
}

namespace {
struct RankedProbe : engine::System {
    RankedProbe(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}
    void onInput(World&) override { journal.push_back(label); }
    Journal& journal;
    std::string label;
};
struct Early final : RankedProbe {
    static constexpr int kRank = engine::SystemRank::kDevices;
    using RankedProbe::RankedProbe;
};
struct Late final : RankedProbe {
    static constexpr int kRank = engine::SystemRank::kPresentation;
    using RankedProbe::RankedProbe;
};
struct Plain final : RankedProbe {
    using RankedProbe::RankedProbe;
};
}  // namespace

TEST(HookLists, SystemsRunByRankNotByFirstUseAndAreFoundByType) {
    World world;
    Journal journal;
    world.addSystem<Late>(journal, "late");
    world.addSystem<Plain>(journal, "plain");
    Early& early = world.addSystem<Early>(journal, "early");
    world.runFrame();
    EXPECT_EQ(journal, (Journal{"early", "plain", "late"}));
    EXPECT_EQ(world.system<Early>(), &early);
    World other;
    EXPECT_EQ(other.system<Early>(), nullptr);
}
