/*
 * Drives the tween system through a real World, one frame at a time, and checks values, callbacks
 * and lifetimes after exact numbers of frames. A test usually starts tweens on a fresh object,
 * runs frames, and then looks at the transform, the handle or the count of active tweens. Since 60
 * frames make one second, a check one frame before the end and another at the end pin down the
 * finishing frame. The later tests start, kill and destroy things from inside callbacks, where the
 * tween phase is still under way, and the last one does so at random.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Transform;
using engine::Tween;
using engine::TweenHandle;
using engine::Vec3;

namespace {

// The frame length the expected times are built on: 30 frames are 0.5 s and 60 frames are 1 s.
constexpr float kDt = 1.0f / 60.0f;

// A component that runs a given function in its per-frame step.
class FrameHook : public engine::Component {
    ENGINE_COMPONENT(FrameHook)

  public:
    // May stay empty: onFrame skips it then, because calling an empty std::function throws. This
    // lets a test add the component first and assign the work afterwards.
    std::function<void()> work;

  protected:
    void onFrame() override {
        if (work) {
            work();
        }
    }
};

// Gives a test its own World with one object named "Mover" at the origin. The world owns the
// object, so t() must not be called once a test has destroyed it.
struct TweenFixture : ::testing::Test {
    engine::World world;
    SceneObject* object = nullptr;

    void SetUp() override {
        world.log().setStderr(false);
        // Captured log text is what lets a test look for the message of an exception thrown by a
        // callback.
        world.log().setCapture(true);
        object = &world.createObject("Mover");
    }
    engine::Tweens& tweens() { return world.tweens(); }
    Transform& t() { return object->transform(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
};

// Compares component by component with a tolerance, for values that went through interpolation, a
// parent transform or an angle conversion. End values that a tween must hit exactly are compared
// with EXPECT_EQ instead.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

// ==== Timing and the default ease ============================================

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    EXPECT_EQ(tweens().defaultEase(), Ease::OutQuad);
    tweens().moveX(t(), 10.0f, 1.0f);
    frames(30);  // halfway: OutQuad(0.5) = 0.75
    EXPECT_NEAR(t().position().x, 7.5f, 1e-3f);
    frames(30);
    EXPECT_EQ(t().position().x, 10.0f);
}

TEST_F(TweenFixture, ChangedDefaultEaseAppliesToNewTweens) {
    // Set before the tween is made. Linear gives 5 at the halfway point, where the built-in
    // OutQuad would give 7.5.
    tweens().setDefaultEase(Ease::Linear);
    tweens().moveX(t(), 10.0f, 1.0f);
    frames(30);
    EXPECT_NEAR(t().position().x, 5.0f, 1e-3f);
}

TEST_F(TweenFixture, TweenStartedBetweenFramesAdvancesInTheNextTweenPhase) {
    TweenHandle h = tweens().moveX(t(), 10.0f, 1.0f).ease(Ease::Linear);
    for (int k = 1; k <= 5; ++k) {
        world.runFrame();
        // After frame k exactly k frame lengths have elapsed, so the first frame already counts
        // and none is lost to starting up.
        EXPECT_NEAR(tweens().elapsed(h), k * kDt, 1e-6);
    }
    EXPECT_NEAR(t().position().x, 10.0f * 5 * kDt, 1e-4f);
}

TEST_F(TweenFixture, TweenStartedInAFrameStepAdvancesInThatFramesTweenPhase) {
    auto& hook = object->addComponent<FrameHook>();
    TweenHandle h;
    hook.work = [&] {
        // The hook runs in each frame, so the handle doubles as a flag: an empty one converts to
        // false, and only the first run starts a tween.
        if (!h) {
            h = tweens().moveX(t(), 60.0f, 1.0f).ease(Ease::Linear);
        }
    };
    world.runFrame();
    ASSERT_TRUE(tweens().isActive(h));
    // Frame steps run before the tween phase, so a tween made in one advances by 1/60 s in that
    // same frame. At 60 units a second that is 1 unit.
    EXPECT_NEAR(tweens().elapsed(h), kDt, 1e-6);
    EXPECT_NEAR(t().position().x, 1.0f, 1e-4f);
}

TEST_F(TweenFixture, StartValueIsReadWhenTheTweenStartsNotWhenMade) {
    tweens().moveX(t(), 10.0f, 1.0f).ease(Ease::Linear).delay(0.5f);
    frames(10);
    t().setPosition({4.0f, 0, 0});  // moved during the delay
    frames(20);                     // the delay is over; the tween starts from 4
    frames(30);                     // halfway through the play
    // Halfway from 4 to 10 is 7. A start value taken when the tween was made would be 0 and give 5
    // here.
    EXPECT_NEAR(t().position().x, 7.0f, 1e-3f);
    frames(30);
    EXPECT_EQ(t().position().x, 10.0f);
}

TEST_F(TweenFixture, DelayWaitsItsWholeLength) {
    // 0.5 s of delay is 30 frames; the play starts in the 30th and lasts 60 more.
    Tween tw = tweens().moveX(t(), 10.0f, 1.0f).delay(0.5f);
    frames(29);
    EXPECT_EQ(t().position().x, 0.0f);
    // Elapsed time counts the play only, so it is exactly zero while the delay runs.
    EXPECT_EQ(tweens().elapsed(tw), 0.0);
    world.runFrame();
    // Frame 30 uses up the delay and leaves nothing for the play. The tolerance covers the
    // rounding left from adding up 30 frame times.
    EXPECT_NEAR(tweens().elapsed(tw), 0.0, 1e-6);
    frames(30);
    EXPECT_GT(t().position().x, 5.0f);
    frames(29);
    // 89 frames have run, one short of the 30 of delay plus 60 of play.
    EXPECT_TRUE(tw.isActive());
    world.runFrame();
    EXPECT_FALSE(tw.isActive());
    EXPECT_EQ(t().position().x, 10.0f);
}

TEST_F(TweenFixture, ZeroDurationFinishesInTheFirstTweenPhase) {
    bool done = false;
    // With no length to divide the time by, the tween has to go straight to its end value, and a
    // single frame is enough for both the value and the completion step.
    tweens().move(t(), {1, 2, 3}, 0.0f).onComplete([&done] { done = true; });
    world.runFrame();
    EXPECT_TRUE(done);
    EXPECT_EQ(t().position(), (Vec3{1, 2, 3}));
}

// ==== Transform tweens =======================================================

TEST_F(TweenFixture, MoveEndsExactlyAtTheEndAndCompletesOnce) {
    int completions = 0;
    Tween tw = tweens().move(t(), {1.5f, -2.0f, 30.0f}, 1.0f).onComplete([&] { ++completions; });
    frames(59);
    EXPECT_TRUE(tw.isActive());
    world.runFrame();
    EXPECT_FALSE(tw.isActive());
    // Exact comparison: the last frame must store the given end point itself and not an
    // interpolated value close to it.
    EXPECT_EQ(t().position(), (Vec3{1.5f, -2.0f, 30.0f}));
    // Further frames would expose a completion step that runs again after the tween has ended.
    frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, SingleAxisTweensLeaveTheOtherAxesFree) {
    // The three end at frames 60, 30 and 15. If one of them wrote back a whole position remembered
    // from its start, the axes that finished earlier would be overwritten.
    tweens().moveX(t(), 4.0f, 1.0f);
    tweens().moveY(t(), 2.0f, 0.5f);
    tweens().moveZ(t(), -1.0f, 0.25f);
    frames(60);
    EXPECT_EQ(t().position(), (Vec3{4.0f, 2.0f, -1.0f}));
}

TEST_F(TweenFixture, LocalMoveWorksUnderAMovedParent) {
    SceneObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    t().setParent(&parent.transform(), false);
    tweens().localMove(t(), {0, 1, 0}, 0.5f);
    // Both local moves end in frame 30, and the end point of the first has z = 0. The expected z
    // of 2 therefore relies on the tween made later being applied later.
    tweens().localMoveZ(t(), 2.0f, 0.5f);
    frames(30);
    EXPECT_EQ(t().localPosition(), (Vec3{0, 1, 2}));
    expectNear(t().position(), {10, 1, 2});
}

TEST_F(TweenFixture, ScaleUniformVectorAndAxis) {
    tweens().scale(t(), 2.0f, 0.5f);
    frames(30);
    EXPECT_EQ(t().localScale(), (Vec3{2, 2, 2}));
    tweens().scale(t(), Vec3{1, 3, 1}, 0.5f);
    frames(30);
    EXPECT_EQ(t().localScale(), (Vec3{1, 3, 1}));
    // Changes z alone, down to a scale of zero; x and y keep the 1 and 3 left by the tween before.
    tweens().scaleZ(t(), 0.0f, 0.5f);
    frames(30);
    EXPECT_EQ(t().localScale(), (Vec3{1, 3, 0}));
}

TEST_F(TweenFixture, RotateTakesTheShorterWayRound) {
    t().setEulerAngles({0, 350, 0});
    tweens().rotate(t(), {0, 10, 0}, 1.0f).ease(Ease::Linear);
    frames(30);
    // Halfway along the 20-degree arc through 0, not the 340-degree one through 180.
    float yaw = t().eulerAngles().y;
    // Rounding may put the yaw just above 0 or just below 360, which are the same direction, so
    // both sides are accepted.
    EXPECT_TRUE(yaw < 1e-2f || yaw > 360.0f - 1e-2f) << yaw;
    frames(30);
    // Compares rotations by the angle between them, because different Euler angles can describe
    // the same rotation.
    EXPECT_LT(engine::angleBetween(t().rotation(), engine::Quat::fromEuler({0, 10, 0})), 1e-2f);
}

TEST_F(TweenFixture, RelativeLocalRotateSpinsAFullTurn) {
    // As an absolute end, 360 degrees would be the same rotation as the start and nothing would
    // move. With relative() the whole angle is travelled: 90 degrees after 15 frames, 180 after 30
    // and back at the identity after 60.
    tweens().localRotate(t(), {0, 360, 0}, 1.0f).relative().ease(Ease::Linear);
    frames(15);
    EXPECT_NEAR(t().localEulerAngles().y, 90.0f, 0.05f);
    frames(15);
    EXPECT_LT(engine::angleBetween(t().localRotation(), engine::Quat::fromEuler({0, 180, 0})),
              0.05f);
    frames(30);
    EXPECT_LT(engine::angleBetween(t().localRotation(), engine::Quat::identity()), 0.05f);
}

TEST_F(TweenFixture, PunchesOscillateAndEndExactlyWhereTheyStarted) {
    t().setLocalPosition({1, 2, 3});
    t().setLocalScale({1, 1, 1});
    t().setLocalEulerAngles({0, 30, 0});
    // Read back instead of using {0, 30, 0}, since the trip through a quaternion can change the
    // angles by a rounding error.
    Vec3 rotationStart = t().localEulerAngles();
    tweens().punchPosition(t(), {0, 1, 0}, 0.5f);
    tweens().punchScale(t(), {0.5f, 0.5f, 0.5f}, 0.5f, 6, 0.5f);
    tweens().punchRotation(t(), {0, 0, 20}, 0.5f);
    float highest = 2.0f;
    float lowest = 2.0f;
    // Stops one frame before the end of the 30-frame punch, so the extremes come from the swing
    // itself and the exact return is checked separately after the last frame.
    for (int i = 0; i < 29; ++i) {
        world.runFrame();
        highest = std::max(highest, t().localPosition().y);
        lowest = std::min(lowest, t().localPosition().y);
    }
    EXPECT_GT(highest, 2.5f);  // swung up towards the punch
    EXPECT_LT(lowest, 1.8f);   // and back past the start (elasticity 1)
    world.runFrame();
    EXPECT_EQ(t().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(t().localScale(), (Vec3{1, 1, 1}));
    expectNear(t().localEulerAngles(), rotationStart, 1e-3f);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, PunchWithoutElasticityNeverGoesBackPastTheStart) {
    // The final 0 is the elasticity. The start is y = 0 and the punch points up, so a swing past
    // the start would show as a negative y.
    tweens().punchPosition(t(), {0, 1, 0}, 1.0f, 10, 0.0f);
    for (int i = 0; i < 60; ++i) {
        world.runFrame();
        EXPECT_GE(t().localPosition().y, 0.0f);
    }
    EXPECT_EQ(t().localPosition().y, 0.0f);
}

TEST_F(TweenFixture, JumpReachesItsHeightAndEndsExactlyAtTheEndPoint) {
    t().setPosition({0, 1, 0});
    // Two hops of height 2 in one second. Start and end both have y = 1, so the peaks should reach
    // y = 3.
    tweens().jump(t(), {4, 1, 8}, 2.0f, 2, 1.0f).ease(Ease::Linear);
    float highest = 1.0f;
    int landings = 0;
    float previousY = 1.0f;
    bool rising = true;
    for (int i = 0; i < 60; ++i) {
        world.runFrame();
        float y = t().position().y;
        highest = std::max(highest, y);
        // Watches for changes of direction between frames. The jump touches down at t = 0.5, in
        // frame 30, and the first higher y after that counts as a landing. The descent at the very
        // end is not followed by a rise, so it adds none.
        if (rising && y < previousY) {
            rising = false;
        } else if (!rising && y > previousY) {
            rising = true;
            ++landings;  // came down and went up again
        }
        previousY = y;
    }
    EXPECT_NEAR(highest, 3.0f, 1e-3f);  // hops at t = 0.25 and 0.75 land on frames exactly
    EXPECT_EQ(landings, 1);             // two hops: one landing in between
    EXPECT_EQ(t().position(), (Vec3{4, 1, 8}));
}

// ==== Getter and setter tweens ===============================================

TEST_F(TweenFixture, FloatAndVectorTweensThroughGetterAndSetter) {
    float fill = 0.25f;
    Vec3 color{1, 0, 0};
    tweens().to([&fill] { return fill; }, [&fill](float v) { fill = v; }, 1.0f, 0.5f);
    // This form names the object as target, while the call above has none. In both, the getter
    // supplies the start value and the setter receives the interpolated ones.
    tweens()
        .to(
            *object, [&color] { return color; }, [&color](Vec3 v) { color = v; }, Vec3{0, 0, 1},
            0.5f)
        .ease(Ease::Linear);
    frames(15);
    // Default OutQuad puts fill at 0.25 + 0.75 * 0.75 = 0.8125 here; the test only asks that it
    // lies strictly between start and end.
    EXPECT_GT(fill, 0.25f);
    EXPECT_LT(fill, 1.0f);
    expectNear(color, {0.5f, 0, 0.5f}, 1e-3f);
    frames(15);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(color, (Vec3{0, 0, 1}));
}

TEST_F(TweenFixture, AnyEngineObjectCanBeTheTarget) {
    auto& hook = object->addComponent<FrameHook>();
    float value = 0.0f;
    Tween tw = tweens()
                   .to([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
                   .target(hook);
    frames(10);
    // Destroys just the component while its object lives on, which shows that the tween follows
    // the very target it was given.
    world.destroyImmediate(hook);
    EXPECT_FALSE(tw.isActive());
    float stopped = value;
    // Long enough for the one-second tween to have finished had it gone on, so an unchanged value
    // means that the setter was no longer called.
    frames(60);
    EXPECT_EQ(value, stopped);
}

// ==== Options ================================================================

TEST_F(TweenFixture, RelativeEndIsAddedToTheStartTakenAtStart) {
    Tween tw = tweens().moveY(t(), 1.5f, 0.5f).relative();
    t().setPosition({0, 2, 0});  // after creation, before the tween starts
    frames(30);
    EXPECT_FALSE(tw.isActive());
    // 2 + 1.5 = 3.5. Adding to the position at creation would have given 1.5.
    EXPECT_EQ(t().position().y, 3.5f);
}

TEST_F(TweenFixture, SpeedBasedDurationIsDistanceOverSpeed) {
    // Distance 10 at 5 units a second: 2 seconds, 120 frames.
    Tween tw = tweens().moveX(t(), 10.0f, 5.0f).speedBased().ease(Ease::Linear);
    frames(60);
    EXPECT_NEAR(t().position().x, 5.0f, 1e-3f);
    frames(59);
    EXPECT_TRUE(tw.isActive());
    world.runFrame();
    EXPECT_FALSE(tw.isActive());
    EXPECT_EQ(t().position().x, 10.0f);
}

TEST_F(TweenFixture, SpeedBasedUsesTheDistanceFromTheActualStart) {
    Tween tw = tweens().move(t(), {0, 0, 10}, 5.0f).speedBased().delay(0.5f);
    t().setPosition({0, 0, 5});  // only 5 units left when it starts: 1 second
    // 30 frames of delay and 59 of the 60 frames of play. The distance of 10 at creation would
    // have made the play last 2 seconds, and the tween would still be active after the next frame.
    frames(30 + 59);
    EXPECT_TRUE(tw.isActive());
    world.runFrame();
    EXPECT_FALSE(tw.isActive());
}

TEST_F(TweenFixture, YoyoLoopsPlayForwardsAndBackwards) {
    bool done = false;
    // Two plays of 30 frames: x reaches 10 at frame 30, is back at 5 at frame 45 and at 0 at frame
    // 60. The completion step belongs to the whole run and not to a single play.
    tweens().moveX(t(), 10.0f, 0.5f).ease(Ease::Linear).loops(2, LoopType::Yoyo).onComplete([&] {
        done = true;
    });
    frames(30);
    EXPECT_NEAR(t().position().x, 10.0f, 1e-3f);
    frames(15);
    EXPECT_NEAR(t().position().x, 5.0f, 1e-3f);  // on the way back
    EXPECT_FALSE(done);
    frames(15);
    EXPECT_TRUE(done);
    EXPECT_EQ(t().position().x, 0.0f);  // an even number of yoyo plays ends at the start
}

TEST_F(TweenFixture, RestartLoopsReplayFromTheStart) {
    int completions = 0;
    Tween tw = tweens().moveX(t(), 10.0f, 0.5f).ease(Ease::Linear).loops(3).onComplete([&] {
        ++completions;
    });
    frames(45);  // halfway through the second play
    EXPECT_NEAR(t().position().x, 5.0f, 1e-3f);
    // 89 of the 90 frames that three plays take. Unlike yoyo, restart loops end at the end value,
    // whatever the number of plays.
    frames(44);
    EXPECT_TRUE(tw.isActive());
    world.runFrame();
    EXPECT_FALSE(tw.isActive());
    EXPECT_EQ(t().position().x, 10.0f);
    EXPECT_EQ(completions, 1);
    // A finished tween reports zero elapsed time, so this cannot be used to learn how long it ran.
    EXPECT_NEAR(tweens().elapsed(tw), 0.0, 1e-9);  // inactive
}

TEST_F(TweenFixture, EndlessLoopsRunUntilKilled) {
    bool done = false;
    Tween tw =
        tweens().moveX(t(), 1.0f, 0.1f).loops(-1, LoopType::Yoyo).onComplete([&] { done = true; });
    frames(600);  // 100 plays
    EXPECT_TRUE(tw.isActive());
    // Elapsed time adds up over the plays: 100 plays of 0.1 s give 10 s, not the time within the
    // current play.
    EXPECT_NEAR(tweens().elapsed(tw), 10.0, 1e-4);
    // A plain kill stops the tween without completing it, so the completion step of an endless
    // tween stays unused.
    tw.kill();
    EXPECT_FALSE(tw.isActive());
    EXPECT_FALSE(done);
}

TEST_F(TweenFixture, CompletingAnEndlessYoyoEndsItsCurrentPlay) {
    Tween tw = tweens().moveX(t(), 1.0f, 0.5f).loops(-1, LoopType::Yoyo);
    frames(40);  // in the second (backward) play
    tw.complete();
    // The play under way at frame 40 runs backwards, from 1 to 0, so completing it gives 0. During
    // a forward play it would give 1.
    EXPECT_EQ(t().position().x, 0.0f);
}

TEST_F(TweenFixture, UnscaledTimeRunsWhileTheGameIsPaused) {
    SceneObject& other = world.createObject("Paused");
    world.time().setTimeScale(0.0f);
    Tween ui = tweens().moveX(t(), 1.0f, 0.5f).unscaledTime();
    Tween game = tweens().moveX(other.transform(), 1.0f, 0.5f);
    // Enough frames for the unscaled tween to finish, while the other receives zero time in each
    // of them.
    frames(30);
    EXPECT_FALSE(ui.isActive());
    EXPECT_EQ(t().position().x, 1.0f);
    EXPECT_TRUE(game.isActive());
    EXPECT_EQ(other.transform().position().x, 0.0f);  // stalled, not even started
    EXPECT_EQ(tweens().elapsed(game), 0.0);
    world.time().setTimeScale(1.0f);
    // The stalled tween needs its full 30 frames now, as the paused ones did not count towards it.
    frames(30);
    EXPECT_FALSE(game.isActive());
    EXPECT_EQ(other.transform().position().x, 1.0f);
}

TEST_F(TweenFixture, GlobalAndOwnTimeScalesMultiply) {
    world.time().setTimeScale(0.5f);
    // Global scale 0.5 makes 0.5 s of tween time last 1 s, or 60 frames. The second tween runs at
    // 0.5 * 4 = 2 times normal speed and needs 0.25 s, or 15 frames.
    Tween slow = tweens().moveX(t(), 1.0f, 0.5f);                  // 1 s of frames
    Tween fast = tweens().moveY(t(), 1.0f, 0.5f).timeScale(4.0f);  // 0.25 s of frames
    frames(15);
    EXPECT_FALSE(fast.isActive());
    EXPECT_TRUE(slow.isActive());
    frames(45);
    EXPECT_FALSE(slow.isActive());
}

TEST_F(TweenFixture, StepCallbackRunsEveryFrameTheTweenApplies) {
    int steps = 0;
    float seen = -1.0f;
    tweens().moveX(t(), 1.0f, 0.5f).onStep([&] {
        ++steps;
        seen = t().position().x;  // the value is applied before the step callback
    });
    int delayedSteps = 0;
    tweens().moveY(t(), 1.0f, 0.5f).delay(0.2f).onStep([&] { ++delayedSteps; });
    frames(11);  // 0.18 s: still in the delay
    EXPECT_EQ(delayedSteps, 0);
    frames(49);
    EXPECT_EQ(steps, 30);  // every frame of the play, the last one included
    // The last step callback already sees the exact end value, so the end is applied before that
    // callback and not after it.
    EXPECT_EQ(seen, 1.0f);
}

// ==== Delayed calls ==========================================================

TEST_F(TweenFixture, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    tweens().delayedCall(0.5f, [&calls] { ++calls; });
    frames(29);
    EXPECT_EQ(calls, 0);
    world.runFrame();
    EXPECT_EQ(calls, 1);
    // Another second of frames, to show that the call does not repeat.
    frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, UnscaledDelayedCallRunsWhilePausedAndScaledOneWaits) {
    world.time().setTimeScale(0.0f);
    bool real = false;
    bool game = false;
    // With the time scale at 0, only this call gets any time; its 0.5 s pass in 30 real frames.
    tweens().delayedCall(0.5f, [&real] { real = true; }).unscaledTime();
    tweens().delayedCall(0.5f, [&game] { game = true; });
    frames(30);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
}

TEST_F(TweenFixture, DelayedCallOnADestroyedTargetIsSkipped) {
    bool called = false;
    tweens().delayedCall(*object, 0.25f, [&called] { called = true; });
    // The object goes at the end of the next frame, long before the call is due at frame 15.
    world.destroy(*object);
    frames(30);
    EXPECT_FALSE(called);
}

TEST_F(TweenFixture, DelayedCallCompletionRunsTheCallThenTheCompletionStep) {
    std::vector<int> order;
    Tween tw = tweens().delayedCall(1.0f, [&order] { order.push_back(1); }).onComplete([&order] {
        order.push_back(2);
    });
    // No frame is run in this test: complete() makes the pending call at once, without waiting for
    // its 1 s, and then runs the completion step.
    tw.complete();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// ==== Kill and complete ======================================================

TEST_F(TweenFixture, KillWithoutCompletionLeavesTheValueAndSkipsTheCompletionStep) {
    bool done = false;
    tweens().moveX(t(), 10.0f, 1.0f).onComplete([&done] { done = true; });
    tweens().scale(t(), 3.0f, 1.0f);
    frames(30);
    Vec3 where = t().position();
    // The return value counts the tweens that were stopped. They were started on the Transform,
    // which is also the target given here.
    EXPECT_EQ(tweens().kill(t()), 2);
    frames(60);
    EXPECT_FALSE(done);
    EXPECT_EQ(t().position(), where);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, KillWithCompletionJumpsToTheEndAndRunsTheCompletionStep) {
    int done = 0;
    tweens().moveX(t(), 10.0f, 1.0f).onComplete([&done] { ++done; });
    tweens().moveY(t(), 5.0f, 1.0f).delay(3.0f);  // not yet started: still completes
    frames(10);
    // Tweens started on a Transform are found through its object as well. Completion applies to
    // the delayed tween too, which is why y is 5 although its 3 s delay had barely begun.
    EXPECT_EQ(tweens().kill(*object, true), 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t().position(), (Vec3{10, 5, 0}));
    frames(60);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, KillOnlyTouchesTheGivenTarget) {
    SceneObject& other = world.createObject("Other");
    tweens().moveX(t(), 1.0f, 1.0f);
    Tween kept = tweens().moveX(other.transform(), 1.0f, 1.0f);
    EXPECT_EQ(tweens().kill(*object), 1);
    EXPECT_TRUE(kept.isActive());
}

TEST_F(TweenFixture, KillAndCompleteOneTweenByHandle) {
    bool aDone = false;
    bool bDone = false;
    // The view returned by the builder calls converts to a plain handle, which is enough to kill,
    // complete or query the tween later.
    TweenHandle a = tweens().moveX(t(), 10.0f, 1.0f).onComplete([&] { aDone = true; });
    TweenHandle b = tweens().moveY(t(), 10.0f, 1.0f).onComplete([&] { bDone = true; });
    world.runFrame();
    EXPECT_TRUE(tweens().kill(a));
    // Completes within the call: the end value and the completion step are checked below without
    // another frame.
    EXPECT_TRUE(tweens().complete(b));
    EXPECT_FALSE(aDone);
    EXPECT_TRUE(bDone);
    EXPECT_EQ(t().position().y, 10.0f);
    EXPECT_FALSE(tweens().isActive(a));
    EXPECT_FALSE(tweens().isActive(b));
}

TEST_F(TweenFixture, HandlesOfFinishedTweensAreHarmless) {
    int completions = 0;
    Tween old = tweens().moveX(t(), 1.0f, 0.1f);
    frames(6);
    ASSERT_FALSE(old.isActive());
    // The slot is reused; the old handle must not reach the new tween.
    Tween fresh = tweens().moveY(t(), 1.0f, 1.0f).onComplete([&] { ++completions; });
    // Equal index1 proves that the slot really was reused, and the unequal handles show that
    // index1 alone does not identify a tween.
    EXPECT_EQ(fresh.handle().index1, old.handle().index1);
    EXPECT_NE(fresh.handle(), old.handle());
    // Had these options reached the new tween, the delay of 3 s or the five loops would keep it
    // from finishing in the 60 frames below, or its completion step would fail the test.
    old.ease(Ease::InBounce).delay(3).loops(5).onComplete([] { FAIL(); });
    old.kill(true);
    EXPECT_FALSE(tweens().kill(old, true));
    EXPECT_FALSE(tweens().complete(old));
    EXPECT_TRUE(fresh.isActive());
    frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens().isActive(TweenHandle{}));
    Tween().ease(Ease::Linear).kill();  // an empty view does nothing
    // An index far beyond the slots in use must be turned down as well, not just a stale one.
    tweens().tween(TweenHandle{12345, 1}).kill();
}

// ==== Destroyed targets and callbacks =========================================

TEST_F(TweenFixture, DestroyedTargetStopsItsTweenSilently) {
    int sets = 0;
    bool done = false;
    Tween tw = tweens()
                   .to(
                       *object, [] { return 0.0f; }, [&sets](float) { ++sets; }, 1.0f, 1.0f)
                   .onComplete([&done] { done = true; });
    Tween move = tweens().moveX(t(), 5.0f, 1.0f).onComplete([&done] { done = true; });
    frames(10);
    // One setter call for each frame of play so far, which makes the count below exact.
    EXPECT_EQ(sets, 10);
    world.destroy(*object);  // gone at the end of this frame
    frames(60);
    EXPECT_EQ(sets, 11);  // the frame of the request still ran
    EXPECT_FALSE(done);
    EXPECT_FALSE(tw.isActive());
    EXPECT_FALSE(move.isActive());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, ImmediatelyDestroyedTargetReportsInactiveAtOnce) {
    Tween tw = tweens().moveX(t(), 5.0f, 1.0f);
    world.runFrame();
    world.destroyImmediate(*object);
    // The handle reports inactive straight after the destruction, before a frame has run. The
    // active count is looked at only after two more frames.
    EXPECT_FALSE(tw.isActive());
    frames(2);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, CompletionStepStartsANewTweenOnTheSameTarget) {
    TweenHandle second;
    tweens().moveY(t(), 1.0f, 1.0f).ease(Ease::Linear).onComplete([&] {
        // Runs inside the tween phase of frame 60. The new tween starts from the y = 1 just
        // applied and must not be advanced in that same phase, or the chain would be one frame
        // short.
        second = tweens().moveY(t(), 0.0f, 1.0f).ease(Ease::Linear);
    });
    frames(60);
    EXPECT_EQ(t().position().y, 1.0f);
    ASSERT_TRUE(tweens().isActive(second));
    EXPECT_EQ(tweens().elapsed(second), 0.0);  // first advances in the next frame
    frames(30);
    EXPECT_NEAR(t().position().y, 0.5f, 1e-3f);
    frames(29);
    EXPECT_TRUE(tweens().isActive(second));
    world.runFrame();  // back to back: the chain takes exactly 2 seconds
    EXPECT_FALSE(tweens().isActive(second));
    EXPECT_EQ(t().position().y, 0.0f);
}

TEST_F(TweenFixture, CompletionStepMayKillItsTargetsOtherTweens) {
    Tween longer = tweens().moveX(t(), 10.0f, 2.0f);
    Tween later = tweens().scale(t(), 2.0f, 3.0f);
    // The two longer tweens are counted, but the one whose completion step is running is not. A
    // count of 3 would mean that it was still treated as active.
    tweens().moveY(t(), 1.0f, 0.5f).onComplete([&] { EXPECT_EQ(tweens().kill(*object), 2); });
    frames(30);
    EXPECT_FALSE(longer.isActive());
    EXPECT_FALSE(later.isActive());
    // Taken after the kill in frame 30, so later movement on x would show that the two-second
    // tween survived.
    float x = t().position().x;
    frames(30);
    EXPECT_EQ(t().position().x, x);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, CompletionStepMayDestroyTheTargetsObject) {
    int sets = 0;
    tweens().to(
        *object, [] { return 0.0f; }, [&sets](float) { ++sets; }, 1.0f, 5.0f);
    // Frees the target in the middle of a tween phase, while two five-second tweens on it are
    // still listed. Neither may touch the object afterwards, in that phase or a later one.
    tweens().moveX(t(), 1.0f, 0.5f).onComplete([this] { world.destroyImmediate(*object); });
    tweens().moveY(t(), 1.0f, 5.0f);
    frames(30);
    // The count is read once the object is gone, so the next 30 frames must leave it as it is.
    int at = sets;
    frames(30);
    EXPECT_EQ(sets, at);
    EXPECT_EQ(tweens().activeCount(), 0u);
    EXPECT_EQ(world.find("Mover"), nullptr);
}

TEST_F(TweenFixture, CompletingATargetKeepsTweensItsCompletionStepsStart) {
    TweenHandle next;
    tweens().moveX(t(), 1.0f, 1.0f).onComplete([&] { next = tweens().moveX(t(), 2.0f, 1.0f); });
    // Returns 1 because just the tween that existed at the call is completed. The one its
    // completion step starts on the same target is neither counted nor stopped, and it goes on
    // from 1 to 2.
    EXPECT_EQ(tweens().kill(*object, true), 1);
    EXPECT_TRUE(tweens().isActive(next));
    frames(60);
    EXPECT_EQ(t().position().x, 2.0f);
}

TEST_F(TweenFixture, StepCallbackMayKillItsOwnTween) {
    int steps = 0;
    // Declared ahead of the tween so that the callback can capture it by reference. The step
    // callback first runs in a frame, and by then the handle has been assigned.
    TweenHandle h;
    h = tweens().moveX(t(), 1.0f, 1.0f).onStep([&] {
        if (++steps == 3) {
            // Kills the tween whose callback is still running, so the callable and its captures
            // have to stay valid until it returns.
            tweens().kill(h);
            // New tweens may start in the same callback (and reuse nothing still running).
            tweens().moveY(t(), 1.0f, 0.1f);
        }
    });
    frames(20);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(t().position().y, 1.0f);
}

TEST_F(TweenFixture, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    tweens().moveX(t(), 1.0f, 0.1f).onComplete([] { throw std::runtime_error("popup broke"); });
    bool later = false;
    // Due in the same frame as the throwing completion step, so it shows that one failed callback
    // does not keep others in that frame from running.
    tweens().delayedCall(0.1f, [&later] { later = true; });
    frames(6);
    EXPECT_TRUE(later);
    EXPECT_TRUE(world.log().contains("popup broke"));
    // A fresh tween afterwards shows that the exception left the system able to start and finish
    // work.
    tweens().moveY(t(), 1.0f, 0.1f);
    frames(6);
    EXPECT_EQ(t().position().y, 1.0f);
}

TEST_F(TweenFixture, ManyTweensStartAndFinishAcrossFrames) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 700; ++i) {
        objects.push_back(&world.createObject("O"));
    }
    int completions = 0;
    for (int frame = 0; frame < 120; ++frame) {
        for (int k = 0; k < 10; ++k) {
            // Ten new objects are taken per frame, so an object comes round again after 70 frames.
            // The longest tween here lasts 0.15 s, or 9 frames, and two tweens never share an
            // object.
            SceneObject* o = objects[static_cast<std::size_t>((frame * 10 + k) % 700)];
            // Durations cycle through 0, 0.05, 0.1 and 0.15 s, which mixes tweens that end in
            // their first phase with others that stay for several frames.
            tweens().moveX(o->transform(), 1.0f, 0.05f * static_cast<float>(k % 4)).onComplete([&] {
                ++completions;
            });
        }
        world.runFrame();
    }
    // Lets the last tweens run out before counting: 120 frames with 10 starts each must give 1200
    // completions.
    frames(20);
    EXPECT_EQ(completions, 1200);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, OwnTimeScaleZeroStallsOnlyThatTween) {
    Tween stalled = tweens().moveX(t(), 1.0f, 0.5f).timeScale(0.0f);
    Tween running = tweens().moveY(t(), 1.0f, 0.5f);
    frames(30);
    EXPECT_TRUE(stalled.isActive());
    EXPECT_FALSE(running.isActive());
    EXPECT_EQ(t().position().x, 0.0f);
    // The scale can be changed on a live tween. No time passed for it before, so it now needs its
    // whole 0.5 s.
    stalled.timeScale(1.0f);
    frames(30);
    EXPECT_EQ(t().position().x, 1.0f);
}

TEST(TweensAcrossWorlds, TargetOfAnotherWorldIsFollowed) {
    engine::World game;
    engine::World other;
    game.log().setStderr(false);
    other.log().setStderr(false);
    // The target lives in one world while the tween runs in the other. Only the first world runs
    // frames in this test.
    SceneObject& foreign = other.createObject("Elsewhere");
    float value = 0.0f;
    Tween tw = game.tweens().to(
        foreign, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f);
    game.runFrame();
    EXPECT_GT(value, 0.0f);
    EXPECT_EQ(game.tweens().kill(foreign), 1);
    Tween again = game.tweens().to(
        foreign, [&value] { return value; }, [&value](float v) { value = v; }, 2.0f, 1.0f);
    // Destroyed before the new tween has had a frame. Its getter and setter use only the local
    // value, so the unchanged value below shows that the tween noticed the loss of its target.
    other.destroyImmediate(foreign);
    float stopped = value;
    game.runFrame();
    EXPECT_EQ(value, stopped);
    EXPECT_FALSE(again.isActive());
    EXPECT_FALSE(tw.isActive());
}

// A deterministic storm of starts, kills, completions and destructions from
// callbacks and between frames; run under the sanitizers it checks that no
// tween ever touches a freed object or a moved record.
TEST_F(TweenFixture, CallbacksThatStartKillAndDestroyAtRandomStaySafe) {
    // A fixed seed makes a failing run repeatable.
    std::mt19937 rng(12345);
    // Weak references: get() gives null once the object is destroyed, which is how dead entries
    // are recognised below.
    std::vector<engine::Ref<SceneObject>> pool;
    for (int i = 0; i < 40; ++i) {
        pool.emplace_back(world.createObject("P"));
    }
    std::vector<TweenHandle> handles;
    // Tries up to eight random entries and returns null if they were all dead, so callers have to
    // check the result. The limit keeps it from spinning when few objects are left.
    auto pick = [&]() -> SceneObject* {
        for (int tries = 0; tries < 8; ++tries) {
            if (SceneObject* o = pool[rng() % pool.size()].get()) {
                return o;
            }
        }
        return nullptr;
    };
    // Held in a std::function because it refers to itself: the tweens it starts call it again on
    // completion. They keep a reference, so it must outlive them.
    std::function<void()> chaos = [&] {
        // Values 0 to 3 pick one kind of removal each and 4 to 6 start a tween, so three calls in
        // seven add work.
        switch (rng() % 7) {
            case 0:
                if (SceneObject* o = pick()) {
                    tweens().kill(*o, rng() % 2 == 0);
                }
                break;
            case 1:
                if (!handles.empty()) {
                    // The chosen handle may belong to a tween that ended long ago; that is wanted
                    // here, as stale handles must be ignored.
                    tweens().kill(handles[rng() % handles.size()], rng() % 2 == 0);
                }
                break;
            case 2:
                if (SceneObject* o = pick()) {
                    world.destroyImmediate(*o);
                }
                break;
            case 3:
                if (SceneObject* o = pick()) {
                    world.destroy(*o);
                }
                break;
            default:
                // The duration can be zero and the loop count runs from 0 to 2, so odd settings
                // take part as well.
                if (SceneObject* o = pick()) {
                    handles.push_back(tweens()
                                          .moveX(o->transform(), 1.0f, 0.05f * (rng() % 5))
                                          .loops(static_cast<int>(rng() % 3))
                                          .onComplete([&chaos] { chaos(); }));
                }
                break;
        }
    };
    for (int frame = 0; frame < 300; ++frame) {
        for (int k = 0; k < 6; ++k) {
            if (SceneObject* o = pick()) {
                int kind = static_cast<int>(rng() % 4);
                Tween tw;
                if (kind == 0) {
                    tw = tweens().move(o->transform(), {1, 2, 3}, 0.1f);
                } else if (kind == 1) {
                    tw = tweens().punchScale(o->transform(), {0.1f, 0.1f, 0.1f}, 0.2f);
                } else if (kind == 2) {
                    // The getter and setter hold a raw pointer. This works only as long as the
                    // tween, which has the same object as target, calls neither of them after the
                    // object is destroyed.
                    SceneObject* target = o;
                    tw = tweens().to(
                        *o, [target] { return target->transform().localScale().x; },
                        [target](float v) {
                            target->transform().setLocalScale({v, v, v});
                        },
                        2.0f, 0.15f);
                } else {
                    tw = tweens().delayedCall(*o, 0.1f, [&chaos] { chaos(); });
                }
                // One step in fifty, on average, changes things while the tween phase is walking
                // through its tweens.
                tw.onStep([&chaos, &rng] {
                    if (rng() % 50 == 0) {
                        chaos();
                    }
                });
                handles.push_back(tw);
            }
        }
        // The same random actions also happen between frames, outside a tween phase.
        if (rng() % 3 == 0) {
            chaos();
        }
        // Refills the dead entries every 50 frames; without this the pool would run dry and little
        // would be left to test.
        if (frame % 50 == 0) {
            for (auto& r : pool) {
                if (!r) {
                    r = world.createObject("P");
                }
            }
        }
        world.runFrame();
        // Bounds the list by dropping the oldest thousand handles, while the rest still mixes live
        // and stale ones.
        if (handles.size() > 2000) {
            handles.erase(handles.begin(), handles.begin() + 1000);
        }
    }
    tweens().killAll(true);  // completion steps may start more: those survive
    // Without completion no callback can start anything new, so nothing may be left. This also has
    // to happen before the test returns, since the callbacks refer to its local variables.
    tweens().killAll();
    EXPECT_EQ(tweens().activeCount(), 0u);
    // Two frames with nothing active, to bring out late access to records or objects that are
    // gone.
    frames(2);
}
