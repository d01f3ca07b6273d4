/*
 * Runs coroutines on host components and checks in which frame each one resumes, ends and is
 * freed. Starting a routine runs it to its first wait; from then on world.runFrame() resumes it in
 * the routines phase once that wait is over. Routines report through pointers to locals of the
 * test, while the fixture's world outlives those locals. A routine must therefore not touch them
 * after the test body has returned.
 */
#include "engine/routine/Routines.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::Routine;
using engine::RoutineHandle;
using engine::SceneObject;

namespace {

class Host : public engine::Component {
    ENGINE_COMPONENT(Host)

  public:
    std::function<void(Host&)> whenFrame;  // extra work inside onFrame

  protected:
    void onFrame() override {
        if (whenFrame) {
            whenFrame(*this);
        }
    }
};

// Notes the frame it wakes in, after one wait.
template <class Wait>
Routine wakeAfter(Wait wait, engine::World* world, long long* frame) {
    co_await wait;
    *frame = world->time().frameCount();
}

// Counts before it waits, so the start alone gives 1 and n further frames give n + 1.
Routine countFrames(int* frames) {
    while (true) {
        ++*frames;
        co_await engine::WaitFrame{};
    }
}

Routine waitThenMark(float seconds, bool realTime, bool* done) {
    if (realTime) {
        co_await engine::WaitRealSeconds{seconds};
    } else {
        co_await engine::WaitSeconds{seconds};
    }
    *done = true;
}

// Holds the wait by reference, so the caller's object must live until the third wait is over.
Routine reuseWait(const engine::WaitSeconds& wait, int* ticks) {
    for (int i = 0; i < 3; ++i) {
        co_await wait;
        ++*ticks;
    }
}

// Notes "<label>.tick" at every resume, and "<label>.freed" when its frame is freed.
Routine tickUntilStopped(std::vector<std::string>* journal, std::string label) {
    // The loop below never ends by itself, so this local is destroyed only when the suspended
    // coroutine's frame is. Its destructor writes to the journal, so the routine has to be freed
    // while the journal still exists.
    struct NoteWhenFreed {
        std::vector<std::string>* journal;
        std::string label;
        ~NoteWhenFreed() { journal->push_back(label + ".freed"); }
    } note{journal, label};
    while (true) {
        co_await engine::WaitFrame{};
        journal->push_back(label + ".tick");
    }
}

// The wait comes first so that the exception leaves a resume inside a frame, not the call to
// startRoutine.
Routine throwAfterAFrame() {
    co_await engine::WaitFrame{};
    throw std::runtime_error("routine broke");
}

// Log lines are captured so that tests can search them with contains(). Its world steps 1/60 s a
// frame.
struct RoutineFixture : ::testing::Test {
    engine::World world;
    Host* host = nullptr;
    void SetUp() override {
        world.log().setStderr(false);
        world.log().setCapture(true);
        host = &world.createObject("Host").addComponent<Host>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
};

}  // namespace

TEST_F(RoutineFixture, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    int count = 0;
    RoutineHandle h = host->startRoutine(countFrames(&count));
    EXPECT_EQ(count, 1);
    frames(3);
    EXPECT_EQ(count, 4);
    host->stopRoutine(h);
    frames(2);
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(world.routines().isRunning(h));
}

TEST_F(RoutineFixture, RoutinesEndedTogetherAreFreedInStartOrderAndTheRestKeepTheirOrder) {
    std::vector<std::string> journal;
    std::vector<RoutineHandle> started;
    for (const char* label : {"A", "B", "C", "D", "E"}) {
        started.push_back(host->startRoutine(tickUntilStopped(&journal, label)));
    }
    // Stopped in the order D, A, C but freed as A, C, D. The frees also come after the ticks of B
    // and E, so stopping marks a routine and its frame is freed later, in the next world frame.
    host->stopRoutine(started[3]);
    host->stopRoutine(started[0]);
    host->stopRoutine(started[2]);
    frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"B.tick", "E.tick", "A.freed", "C.freed", "D.freed"}));
    journal.clear();
    host->stopAllRoutines();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.freed", "E.freed"}));
}

// Both waits need 30 frames of 1/60 s. At time scale 0 the game wait gains nothing in 130 frames,
// so it still needs its full 30 afterwards.
TEST_F(RoutineFixture, GameTimeStallsAtTimeScaleZeroWhileRealTimeRuns) {
    bool game = false;
    bool real = false;
    host->startRoutine(waitThenMark(0.5f, false, &game));
    host->startRoutine(waitThenMark(0.5f, true, &real));
    world.time().setTimeScale(0.0f);
    frames(29);
    EXPECT_FALSE(real);
    frames(1);
    EXPECT_TRUE(real) << "30 frames of 1/60 s make 0.5 s of real time";
    frames(100);
    EXPECT_FALSE(game);
    world.time().setTimeScale(1.0f);
    frames(30);
    EXPECT_TRUE(game);
}

// 0.25 s is 15 frames, so the ticks fall at frames 15, 30 and 45. Were the first deadline stored
// in the shared object, the second and third waits would be over too early.
TEST_F(RoutineFixture, AReusableWaitObjectTimesEachWaitAfresh) {
    engine::WaitSeconds tick{0.25f};
    int ticks = 0;
    host->startRoutine(reuseWait(tick, &ticks));
    frames(15);
    EXPECT_EQ(ticks, 1);
    frames(30);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineFixture, WaitUntilAndWaitingForAnotherRoutine) {
    bool open = false;
    bool inner = false;
    bool outer = false;
    // The pointers are parameters, not captures: parameters are copied into the coroutine's frame,
    // while the captures of this temporary lambda would be gone after the statement, before the
    // first resume.
    RoutineHandle first = host->startRoutine([](bool* flag, bool* done) -> Routine {
        co_await engine::WaitUntil{[flag] { return *flag; }};
        *done = true;
    }(&open, &inner));
    host->startRoutine([](RoutineHandle wait, bool* done) -> Routine {
        co_await wait;
        *done = true;
    }(first, &outer));
    frames(5);
    EXPECT_FALSE(inner);
    open = true;
    frames(1);
    EXPECT_TRUE(inner);
    frames(1);
    EXPECT_TRUE(outer);
}

// Both counts stay at the 1 from the start, and activating the object again does not bring its
// routine back.
TEST_F(RoutineFixture, EndsWithItsHostOrWhenTheHostObjectIsDeactivated) {
    int a = 0;
    int b = 0;
    Host& other = world.createObject("Other").addComponent<Host>();
    host->startRoutine(countFrames(&a));
    other.startRoutine(countFrames(&b));
    world.destroy(host->object());
    other.object().setActive(false);
    frames(3);
    other.object().setActive(true);
    frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

// Unlike deactivating the object, this leaves the routine running: 1 from the start plus 2 frames
// gives 3.
TEST_F(RoutineFixture, DisablingTheHostComponentDoesNotStopIt) {
    int count = 0;
    host->startRoutine(countFrames(&count));
    host->setEnabled(false);
    frames(2);
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineFixture, StartOnAnInactiveObjectIsRefusedAndLogged) {
    int count = 0;
    host->object().setActive(false);
    RoutineHandle h = host->startRoutine(countFrames(&count));
    EXPECT_FALSE(h);
    // The coroutine was created by the call, yet its body never began: it runs only once
    // startRoutine accepts it.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(world.log().contains("Routine not started"));
}

TEST_F(RoutineFixture, StoppingItselfAndThrowingAreSafe) {
    // The routine gets the address of this handle because its value exists only after startRoutine
    // returns. Its first wait lets that assignment happen before *me is read.
    RoutineHandle self;
    int after = 0;
    self = host->startRoutine([](engine::Component* h, RoutineHandle* me, int* n) -> Routine {
        co_await engine::WaitFrame{};
        // The stop does not cut the running body short; it goes on to the next co_await and is
        // never resumed from there, so n stays 0.
        h->stopRoutine(*me);
        co_await engine::WaitFrame{};
        ++*n;
    }(host, &self, &after));
    host->startRoutine(throwAfterAFrame());
    frames(4);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(world.log().contains("Routine threw: routine broke"));
}

TEST_F(RoutineFixture, EndsFromTheMomentItsEndIsAsked) {
    struct Case {
        const char* name;
        std::function<void(Host&, RoutineHandle)> end;
    };
    const Case cases[] = {
        {"stopped", [](Host& h, RoutineHandle r) { h.stopRoutine(r); }},
        {"its host component destroyed, its object kept",
         [](Host& h, RoutineHandle) { h.world().destroy(h); }},
        {"its host component destroyed at once",
         [](Host& h, RoutineHandle) { h.world().destroyImmediate(h); }},
        {"its object deactivated, then activated again",
         [](Host& h, RoutineHandle) {
             // Active again before the routines phase, so a check of the object's state made only
             // then would miss that the end was asked.
             h.object().setActive(false);
             h.object().setActive(true);
         }},
        {"its parent deactivated",
         [](Host& h, RoutineHandle) {
             h.object().transform().parent()->object().setActive(false);
         }},
        {"its object destroyed", [](Host& h, RoutineHandle) { h.world().destroy(h.object()); }},
        {"its parent destroyed",
         [](Host& h, RoutineHandle) {
             h.world().destroy(h.object().transform().parent()->object());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& parent = world.createObject("Parent");
        SceneObject& object = world.createObject("Object", &parent.transform());
        engine::Ref<SceneObject> left(parent);  // what the case leaves, cleared after it
        // Two components of one type share the object, so the cases that destroy the second leave
        // the object and this host in place.
        object.addComponent<Host>();            // keeps the object company when its host goes
        Host& other = object.addComponent<Host>();
        int count = 0;
        RoutineHandle routine = other.startRoutine(countFrames(&count));
        // Asked inside a frame, before its routines phase.
        bool asked = false;
        object.getComponent<Host>()->whenFrame = [&](Host&) {
            // Acts once only: in later frames `other` may already be destroyed, and c.end takes it
            // by reference.
            if (!asked) {
                asked = true;
                c.end(other, routine);
                EXPECT_FALSE(world.routines().isRunning(routine));
            }
        };
        frames(3);
        EXPECT_EQ(count, 1) << "it never resumes once its end is asked";
        EXPECT_EQ(world.routines().runningCount(), 0u);
        // The hook captures locals of this pass by reference. A parent left alive would keep its
        // child, whose hook could run in the next case after those locals are gone.
        if (left) {
            world.destroyImmediate(*left);
        }
    }
}

// Each frame lasts 0.25 s, so 0.5 s is reached in frame 2. At time scale 0.5 a frame adds 0.125 s
// of game time, which makes it frame 4. Even a wait of 0 s or a condition already true lasts until
// the routines phase of frame 1.
TEST(RoutineWakeUp, AWaitIsOverFromTheRoutinesPhaseOfALaterFrame) {
    using Make = std::function<Routine(engine::World*, long long*)>;
    struct Case {
        const char* name;
        Make make;
        float timeScale;
        // Started between frames, a one-frame wait ends in frame 1. Started in frame 1's step it
        // ends in frame 2, although the routines phase of frame 1 is still to come.
        bool startInFrame;  // started in the first frame's per-frame step, else between frames
        long long wakes;    // the frame it resumes in
    };
    const Case cases[] = {
        {"one frame", [](auto* w, auto* f) { return wakeAfter(engine::WaitFrame{}, w, f); }, 1,
         false, 1},
        {"one frame, started in a frame's step",
         [](auto* w, auto* f) { return wakeAfter(engine::WaitFrame{}, w, f); }, 1, true, 2},
        {"0 s", [](auto* w, auto* f) { return wakeAfter(engine::WaitSeconds{0}, w, f); }, 1, false,
         1},
        {"0.5 s: the frame that reaches it",
         [](auto* w, auto* f) { return wakeAfter(engine::WaitSeconds{0.5f}, w, f); }, 1, false, 2},
        {"0.5 s at time scale 0.5",
         [](auto* w, auto* f) { return wakeAfter(engine::WaitSeconds{0.5f}, w, f); }, 0.5f, false,
         4},
        {"0.5 s of real time at time scale 0",
         [](auto* w, auto* f) { return wakeAfter(engine::WaitRealSeconds{0.5f}, w, f); }, 0, false,
         2},
        {"a condition that already holds",
         [](auto* w, auto* f) { return wakeAfter(engine::WaitUntil{[] { return true; }}, w, f); },
         1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames of a quarter second keep the times exact.
        engine::World world(std::make_unique<engine::FixedStepClock>(0.25f),
                            engine::Random::kDefaultSeed);
        world.time().setTimeScale(c.timeScale);
        Host& host = world.createObject("Host").addComponent<Host>();
        long long woke = 0;
        if (c.startInFrame) {
            host.whenFrame = [&](Host& self) {
                // Without this check every frame would start another routine, each writing to the
                // same `woke`.
                if (self.world().time().frameCount() == 1) {
                    self.startRoutine(c.make(&world, &woke));
                }
            };
        } else {
            host.startRoutine(c.make(&world, &woke));
        }
        // Stops at the first wake. The limit of 6 lies past the latest expected frame, 4, and
        // makes a routine that never wakes fail with 0 instead of looping forever.
        for (int i = 0; i < 6 && woke == 0; ++i) {
            world.runFrame();
        }
        EXPECT_EQ(woke, c.wakes);
    }
}

TEST_F(RoutineFixture, StartedOnAHostWhoseDestructionWasAskedItNeverResumes) {
    Host& keeper = host->object().addComponent<Host>();
    int onComponent = 0;
    int onObject = 0;
    // destroy() is deferred, so the host can still be used below. Unlike on an inactive object,
    // the start is not refused: the routine runs to its first wait, which gives the count of 1.
    world.destroy(*host);
    host->startRoutine(countFrames(&onComponent));
    SceneObject& doomed = world.createObject("Doomed");
    Host& other = doomed.addComponent<Host>();
    world.destroy(doomed);
    other.startRoutine(countFrames(&onObject));
    frames(2);
    EXPECT_EQ(onComponent, 1);
    EXPECT_EQ(onObject, 1);
    // Destroying one component must leave its neighbour on the same object alive.
    EXPECT_TRUE(engine::Ref<Host>(keeper));
}
