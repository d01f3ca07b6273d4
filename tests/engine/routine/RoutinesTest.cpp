#include "engine/routine/Routines.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::Routine;
using engine::RoutineHandle;

namespace {

class Host : public engine::Component {
    ENGINE_COMPONENT(Host)
};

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

Routine reuseWait(const engine::WaitSeconds& wait, int* ticks) {
    for (int i = 0; i < 3; ++i) {
        co_await wait;
        ++*ticks;
    }
}

Routine throwAfterAFrame() {
    co_await engine::WaitFrame{};
    throw std::runtime_error("routine broke");
}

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
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(world.log().contains("Routine not started"));
}

TEST_F(RoutineFixture, StoppingItselfAndThrowingAreSafe) {
    RoutineHandle self;
    int after = 0;
    self = host->startRoutine([](engine::Component* h, RoutineHandle* me, int* n) -> Routine {
        co_await engine::WaitFrame{};
        h->stopRoutine(*me);
        co_await engine::WaitFrame{};
        ++*n;
    }(host, &self, &after));
    host->startRoutine(throwAfterAFrame());
    frames(4);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(world.log().contains("Routine threw: routine broke"));
}
