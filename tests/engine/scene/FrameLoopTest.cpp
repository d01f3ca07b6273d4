// The frame loop's written order (docs/ARCHITECTURE.md, "The world and the frame")
// and its physics stepping: probes on every hook write one journal of a frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

using engine::SceneObject;
using engine::World;

namespace {

using Journal = std::vector<std::string>;

// Notes "clock" whenever the world asks for the frame's duration.
class JournalClock final : public engine::Clock {
  public:
    JournalClock(Journal& journal, float step) : journal_(journal), step_(step) {}
    float nextFrame() override {
        journal_.push_back("clock");
        return step_;
    }

  private:
    Journal& journal_;
    float step_;
};

// Notes every hook of a system.
struct SystemProbe final : engine::System {
    explicit SystemProbe(Journal& journal) : journal(journal) {}
    void onInput(World&) override { journal.push_back("system.input"); }
    void onPhysicsStep(World&, float) override { journal.push_back("system.physics"); }
    void onAfterUpdate(World&) override { journal.push_back("system.afterUpdate"); }
    void onEndFrame(World&) override { journal.push_back("system.endFrame"); }
    Journal& journal;
};

// Notes every per-frame hook of a component, with `label` in front.
class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)

  public:
    Probe() = default;
    Probe(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    std::function<void(Probe&)> whenFrame;  // extra work inside onFrame
    int physicsSteps = 0;                   // onPhysicsStep calls so far

  protected:
    void onFirstFrame() override { note("first"); }
    void onPhysicsStep() override {
        ++physicsSteps;
        note("physics");
    }
    void onFrame() override {
        note("frame");
        if (whenFrame) {
            whenFrame(*this);
        }
    }
    void onAfterFrame() override { note("after"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    void note(const char* hook) {
        if (journal_ != nullptr) {
            journal_->push_back(label_ + "." + hook);
        }
    }
    Journal* journal_ = nullptr;
    std::string label_;
};

// A scene source that notes "scene" when asked for a scene and gives an empty one.
struct SourceProbe final : engine::SceneSource {
    explicit SourceProbe(Journal& journal) : journal(journal) {}
    std::optional<std::vector<SceneObject*>> prepare(World&, const std::string&) override {
        journal.push_back("scene");
        return std::vector<SceneObject*>{};
    }
    Journal& journal;
};

engine::Routine noteEachFrame(Journal* journal) {
    while (true) {
        co_await engine::WaitFrame{};
        journal->push_back("routine");
    }
}

}  // namespace

TEST(FrameLoop, OneFrameRunsEveryPhaseInTheWrittenOrder) {
    Journal journal;
    // One frame of exactly one physics step, so every phase shows once.
    World world(std::make_unique<JournalClock>(journal, 0.02f), engine::Random::kDefaultSeed);
    world.addSystem<SystemProbe>(journal);
    world.scenes().setSource(std::make_shared<SourceProbe>(journal));
    SceneObject& keeper = world.createObject("Keeper");
    keeper.setSurvivesSceneLoad(true);
    Probe& probe = keeper.addComponent<Probe>(&journal, "probe");
    Probe& doomed = world.createObject("Doomed").addComponent<Probe>(&journal, "doomed");
    doomed.whenFrame = [](Probe& self) { self.world().destroy(self.object()); };
    probe.whenFrame = [](Probe& self) { self.world().scenes().loadScene("Next"); };
    probe.startRoutine(noteEachFrame(&journal));
    world.tweens().delayedCall(0.0f, [&journal] { journal.push_back("tween"); });

    world.runFrame();

    const Journal written = {
        "clock",           "system.input",                          // 1. time, input
        "probe.first",     "doomed.first",                          // 2. first-frame steps
        "probe.physics",   "doomed.physics", "system.physics",      // 3. physics
        "probe.frame",     "doomed.frame",   "system.afterUpdate",  // 4. per-frame steps
        "routine",                                                  // 5. routines
        "tween",                                                    // 6. tweens
        "probe.after",                                              // 7. after-frame steps
        "doomed.disable",  "doomed.destroy",                        // 8. deferred destruction
        "scene",                                                    // 9. scene switch
        "system.endFrame",                                          // 10. end of frame
    };
    EXPECT_EQ(journal, written);
}

TEST(FrameLoop, PhysicsStepsFollowGameTimeUpToTheCatchUpCap) {
    struct Frame {
        float seconds;
        float timeScale;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<int> steps;  // physics steps of each frame
    };
    // Steps of 0.25 s and frames in eighths of a second keep the sums exact.
    const Case cases[] = {
        {"a frame of one step", {{0.25f, 1}, {0.25f, 1}, {0.25f, 1}}, {1, 1, 1}},
        {"half-step frames carry the rest over",
         {{0.125f, 1}, {0.125f, 1}, {0.125f, 1}},
         {0, 1, 0}},
        {"time scale 0 steps nothing", {{0.25f, 0}, {1.0f, 0}, {0.25f, 0}}, {0, 0, 0}},
        {"time scale 2 steps twice", {{0.25f, 2}, {0.125f, 2}}, {2, 1}},
        {"a long frame stops at 8 steps", {{2.0f, 1}, {4.0f, 1}}, {8, 8}},
        {"after a long frame the next steps normally",
         {{4.0f, 1}, {0.25f, 1}, {0.25f, 1}},
         {8, 1, 1}},
        {"the phase of a long frame is kept", {{4.125f, 1}, {0.125f, 1}}, {8, 1}},
        {"after a long frame time scale 0 still steps nothing", {{4.0f, 1}, {0.25f, 0}}, {8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<engine::FixedStepClock>();
        engine::FixedStepClock& clock = *owned;
        World world(std::move(owned), engine::Random::kDefaultSeed);
        world.time().setFixedDeltaTime(0.25f);
        Probe& probe = world.createObject("Counter").addComponent<Probe>();
        std::vector<int> steps;
        for (const Frame& f : c.frames) {
            clock.setStep(f.seconds);
            world.time().setTimeScale(f.timeScale);
            int before = probe.physicsSteps;
            world.runFrame();
            steps.push_back(probe.physicsSteps - before);
        }
        EXPECT_EQ(steps, c.steps);
    }
}
