/*
 * Runs animators inside a real world, frame by frame, and checks what comes out: events called on
 * components, the current state, the blended pose and the log. A fixture builds one object with an
 * event receiver and an animator on a small controller; tests then set parameters, play states or
 * swap the controller, and step the world. Time moves only through frames of a sixtieth of a
 * second, so the expected values follow from the number of frames.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::AnimationEvents;
using engine::AnimationSystem;
using engine::Animator;
using engine::AnimatorController;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {

using Journal = std::vector<std::string>;

// Receives clip events and writes their names into a journal.
class Catcher : public engine::Component {
    ENGINE_COMPONENT(Catcher)

  public:
    Catcher() = default;
    explicit Catcher(Journal* journal) : journal_(journal) {}

    std::function<void()> whenGrab;  // extra work inside Grab

    // The name is written before the extra work runs, so the journal has its entry even when that
    // work disables the animator or destroys the object.
    void Grab() {
        journal_->push_back("Grab");
        if (whenGrab) {
            whenGrab();
        }
    }
    void Shoot() { journal_->push_back("Shoot"); }

    // Ties the event names written in clips to the methods to call. A clip event whose name no
    // component offers is only logged, as the Tapp test shows.
    static void describeEvents(engine::EventTable<Catcher>& e) {
        e.add("Grab", &Catcher::Grab);
        e.add("Shoot", &Catcher::Shoot);
    }

  private:
    // Borrowed from the test, and used without a null check: a Catcher made by the default
    // constructor must not receive an event.
    Journal* journal_ = nullptr;
};

// The hand's controller in miniature: run and idle loops, a one-shot throw on a
// trigger, a hit reaction reachable from any state, and poses on the hand and its
// gun so blending shows.
constexpr const char* kHand = R"json({
  "parameters": [
    {"name": "Speed", "type": "float", "default": 1},
    {"name": "Running", "type": "bool"},
    {"name": "Throw", "type": "trigger"},
    {"name": "Hit", "type": "trigger"}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true,
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    {"name": "Run", "length": 1, "loop": true,
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [10, 0, 0]}]}],
     "events": [{"time": 0.6, "name": "Shoot"}, {"time": 0.2, "name": "Grab"}]},
    {"name": "Throw", "length": 0.5, "events": [{"time": 0.25, "name": "Shoot"}]},
    {"name": "Hit", "length": 0.3}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Run", "clip": "Run", "speed": 1.5, "speedParameter": "Speed"},
    {"name": "Throw", "clip": "Throw"},
    {"name": "Hit", "clip": "Hit"}
  ],
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Running", "is": true}],
     "blend": 0.2},
    {"from": "Run", "to": "Throw", "conditions": [{"parameter": "Throw"}]},
    {"from": "Throw", "to": "Run", "exitTime": 1},
    {"from": "Hit", "to": "Idle", "exitTime": 1}
  ],
  "anyStateTransitions": [{"to": "Hit", "conditions": [{"parameter": "Hit"}]}]
})json";

// The animation system is given a pointer to events, so events is declared before world: members
// are destroyed in reverse order, and the table then outlives the world that uses it.
struct AnimatorFixture : ::testing::Test {
    AnimationEvents events;
    engine::World world;
    Journal journal;
    SceneObject* hand = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        world.log().setStderr(false);
        world.log().setCapture(true);
        events.addType<Catcher>();
        world.addSystem<AnimationSystem>(&events);
        makeHand();
    }
    // Can be called again within a test: hand and animator then point to the new object, while an
    // older hand stays in the world unless the test destroyed it. All hands write to the same
    // journal.
    void makeHand() {
        hand = &world.createObject("Hand");
        hand->addComponent<Catcher>(&journal);
        animator = &hand->addComponent<Animator>(load(kHand));
    }
    // The name given here only labels log messages, no file is read. Malformed JSON throws from
    // parse.
    std::shared_ptr<AnimatorController> load(const char* text) {
        return AnimatorController::fromJson(nlohmann::json::parse(text), "hand.json", world.log());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
};

}  // namespace

// The clip lists Shoot at 0.6 before Grab at 0.2, so the expected order also proves that events go
// out by time and not by their place in the file. The run ends at 40.0 passes, between Shoot at
// 39.6 and Grab at 40.2, so a little rounding cannot change the count.
TEST_F(AnimatorFixture, EventsFireOncePerPassInTimeOrderEvenAtHighSpeed) {
    animator->play("Run");
    animator->setFloat("Speed", 40.0f / 1.5f);  // 40 passes a second: two thirds of a pass a frame
    frames(60);
    Journal expected;
    for (int pass = 0; pass < 40; ++pass) {
        expected.insert(expected.end(), {"Grab", "Shoot"});
    }
    EXPECT_EQ(journal, expected);
}

TEST_F(AnimatorFixture, DisabledAnimatorNeitherAdvancesNorFires) {
    animator->play("Run");
    animator->setEnabled(false);
    frames(60);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(animator->stateTime(), 0.0);
    animator->setEnabled(true);
    frames(60);
    // The next Shoot would come at 1.6, just past the 1.5 reached here. Time spent disabled is not
    // caught up, or there would be more.
    EXPECT_EQ(journal.size(), 3u);  // 1.5 passes: Grab, Shoot, Grab
}

TEST_F(AnimatorFixture, EventThatDisablesOrDestroysTheAnimatorEndsTheFramesEvents) {
    // Several passes in one frame; the first operation stops the animator.
    struct Case {
        const char* name;
        std::function<void(AnimatorFixture&)> stop;
    };
    const Case cases[] = {
        {"disable", [](AnimatorFixture& f) { f.animator->setEnabled(false); }},
        {"destroy", [](AnimatorFixture& f) { f.world.destroyImmediate(*f.hand); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a hand of its own, as the one before is left disabled or destroyed.
        // After the destroy case both pointers dangle until this call replaces them.
        makeHand();
        journal.clear();
        animator->play("Run");
        // 100 * 1.5 / 60 is 2.5 passes a frame, so the first frame alone covers five events: Grab,
        // Shoot, Grab, Shoot, Grab. Only the first may arrive, and the two later frames must add
        // nothing.
        animator->setFloat("Speed", 100.0f);
        hand->getComponent<Catcher>()->whenGrab = [this, &c] { c.stop(*this); };
        frames(3);
        EXPECT_EQ(journal, Journal{"Grab"});
    }
}

TEST_F(AnimatorFixture, EventsGoToEveryEnabledComponentOfferingThem) {
    Journal other;
    hand->addComponent<Catcher>(&other);
    // Writes to the same journal as the enabled one above, so a call to the disabled component
    // would show up as a second Shoot.
    hand->addComponent<Catcher>(&other).setEnabled(false);
    animator->play("Throw");
    frames(30);
    EXPECT_EQ(journal, Journal{"Shoot"});
    EXPECT_EQ(other, Journal{"Shoot"});
}

TEST_F(AnimatorFixture, UnknownEventIsLoggedOnceAndPlaybackGoesOn) {
    auto quiet = load(R"json({
      "clips": [{"name": "Tap", "length": 0.1, "loop": true,
                 "events": [{"time": 0.05, "name": "Tapp"}]}],
      "states": [{"name": "Tap", "clip": "Tap"}]})json");
    animator->setController(quiet);
    // Half a second is five passes of the 0.1 s clip, so the event comes up five times but may be
    // logged only once.
    frames(30);
    int lines = 0;
    for (const auto& e : world.log().entries()) {
        lines += e.message.find("'Tapp'") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    // stateTime counts on across passes: folded into the 0.1 s clip it could never exceed 0.4.
    EXPECT_GT(animator->stateTime(), 0.4);
}

// Follows one trigger from being set to being used. getBool also reads triggers, which is how the
// test sees whether it is still waiting.
TEST_F(AnimatorFixture, TriggerWaitsForItsTransitionAndIsConsumedByIt) {
    animator->setTrigger("Throw");  // no transition out of Idle uses it: it stays set
    frames(1);
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_TRUE(animator->getBool("Throw"));

    animator->setBool("Running", true);
    // Running and Throw are now both set, yet this frame goes only as far as Run; the step to
    // Throw takes the next frame. It does not wait for the 0.2 s blend into Run to finish.
    frames(1);
    EXPECT_TRUE(animator->isInState("Run"));
    frames(1);
    EXPECT_TRUE(animator->isInState("Throw"));
    EXPECT_FALSE(animator->getBool("Throw"));

    frames(31);  // the throw's exit time passes; the used trigger does not throw again
    EXPECT_TRUE(animator->isInState("Run"));
    // Leaves time for a second throw: had the trigger survived, Run would have gone to Throw again
    // at once.
    frames(5);
    EXPECT_TRUE(animator->isInState("Run"));
}

TEST_F(AnimatorFixture, AnyStateTransitionLeavesEveryStateAndExitTimeReturns) {
    for (const char* start : {"Idle", "Run", "Throw"}) {
        SCOPED_TRACE(start);
        animator->play(start);
        animator->setTrigger("Hit");
        frames(1);
        ASSERT_TRUE(animator->isInState("Hit"));
        animator->setTrigger("Hit");  // an any-state transition never restarts its own state
        frames(15);
        EXPECT_TRUE(animator->isInState("Hit"));
        // The frame that entered Hit left its time at 0, so fifteen more frames give 0.25 s of the
        // 0.3 s clip. Had the second trigger restarted the state, the time would be shorter.
        EXPECT_NEAR(animator->normalizedTime(), 0.25 / 0.3, 1e-3);
        // The second trigger was never consumed, as no transition used it. Left set, it would send
        // the animator back to Hit as soon as it reached Idle.
        animator->resetTrigger("Hit");
        frames(5);  // 0.33 s: past the 0.3 s clip
        EXPECT_TRUE(animator->isInState("Idle"));
    }
}

TEST_F(AnimatorFixture, SpeedParameterMultipliesTheStateSpeed) {
    struct Case {
        float speed;
        double expectedTime;  // after half a second at the state's speed 1.5
    };
    // The expected time is 0.5 * 1.5 * speed, so speed 2 gives 1.5. A negative speed holds the
    // state at 0 instead of running it backwards.
    for (Case c : {Case{1.0f, 0.75}, Case{2.0f, 1.5}, Case{0.0f, 0.0}, Case{-1.0f, 0.0}}) {
        SCOPED_TRACE(c.speed);
        // Playing the state that is already current starts it again from 0; otherwise the times of
        // the cases would add up.
        animator->play("Run");
        animator->setFloat("Speed", c.speed);
        frames(30);
        EXPECT_NEAR(animator->stateTime(), c.expectedTime, 1e-4);
    }
}

// Idle holds x at 0 and Run holds it at 10, so x divided by 10 is the weight of the new pose.
TEST_F(AnimatorFixture, BlendCrossfadesThePosesOverTheBlendTime) {
    animator->setBool("Running", true);
    frames(1);  // the transition starts; the idle pose still has full weight
    ASSERT_TRUE(animator->isBlending());
    EXPECT_NEAR(hand->transform().localPosition().x, 0.0f, 1e-4f);
    frames(6);  // 0.1 s of the 0.2 s blend
    EXPECT_NEAR(hand->transform().localPosition().x, 5.0f, 1e-3f);
    // Makes thirteen frames since the blend began, one more than the twelve that 0.2 s takes.
    frames(7);
    EXPECT_FALSE(animator->isBlending());
    EXPECT_NEAR(hand->transform().localPosition().x, 10.0f, 1e-4f);
}

TEST_F(AnimatorFixture, PoseReachesDescendantsByRelativePath) {
    SceneObject& gun = world.createObject("Gun", &hand->transform());
    SceneObject& sight = world.createObject("Sight", &gun.transform());
    // The tracks cover an eased position, a turn, an on/off value and a path that leads nowhere.
    // The last must be logged without keeping the others from posing their objects.
    animator->setController(load(R"json({
      "clips": [{"name": "Draw", "length": 1, "tracks": [
        {"path": "Gun", "property": "position", "interpolation": "smooth",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 4, 0]}]},
        {"path": "Gun", "property": "rotation",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
        {"path": "Gun/Sight", "property": "active",
         "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
        {"path": "Gun/Missing", "property": "scale", "keys": [{"time": 0, "value": [2, 2, 2]}]}
      ]}],
      "states": [{"name": "Draw", "clip": "Draw"}]})json"));
    frames(15);  // a quarter of the clip
    // Smooth easing at u = 0.25 gives 0.25 * 0.25 * (3 - 0.5) = 0.15625 of the way, where linear
    // would give 0.25.
    EXPECT_NEAR(gun.transform().localPosition().y, 4.0f * 0.15625f, 1e-3f);  // eased, not 1.0
    EXPECT_NEAR(gun.transform().localEulerAngles().y, 22.5f, 1e-2f);
    EXPECT_FALSE(sight.activeSelf());
    // Now at 0.75 s, past the key at 0.5 that switches Sight on. An active track has no values in
    // between: it holds false until that key.
    frames(30);
    EXPECT_TRUE(sight.activeSelf());
    EXPECT_TRUE(world.log().contains("'Gun/Missing', which is not under this object"));
}

TEST_F(AnimatorFixture, ParameterTyposAreLoggedOnceNamingTheParameter) {
    for (int i = 0; i < 3; ++i) {
        animator->setFloat("Sped", 2.0f);
    }
    // The setter refuses a parameter of another kind, so Speed must still hold its default of 1
    // below. With the three identical typos logged once, this makes two entries.
    animator->setBool("Speed", true);  // right name, wrong kind
    ASSERT_EQ(world.log().entries().size(), 2u);
    EXPECT_NE(world.log().entries()[0].message.find("no float parameter \"Sped\""),
              std::string::npos);
    EXPECT_EQ(world.log().entries()[0].context, "Hand");
    EXPECT_FLOAT_EQ(animator->getFloat("Speed"), 1.0f);
}

// Here no animation system and no event table are set up by hand: the world gets only a registry,
// and the clip's event must still reach the Catcher. The registry is declared first so that it
// outlives the world holding a pointer to it.
TEST(AnimatorRegistry, ClipsCallTheEventsOfTypesRegisteredWithTheWorld) {
    engine::ComponentRegistry registry;
    registry.add<Catcher>();
    engine::World world;
    world.log().setStderr(false);
    world.setRegistry(&registry);
    Journal journal;
    SceneObject& hand = world.createObject("Hand");
    hand.addComponent<Catcher>(&journal);
    auto controller =
        AnimatorController::fromJson(nlohmann::json::parse(kHand), "hand.json", world.log());
    hand.addComponent<Animator>(controller).play("Throw");
    for (int i = 0; i < 20; ++i) {  // past the throw's event at 0.25 s, before its end
        world.runFrame();
    }
    EXPECT_EQ(journal, Journal{"Shoot"});
}

// ==== Cross-fades from code ====

// Two still views, as a camera rig has them: each clip holds its object at one point.
constexpr const char* kViews = R"json({
  "clips": [
    {"name": "Near", "length": 1, "loop": true,
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    {"name": "Far", "length": 1, "loop": true,
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [12, 0, 6]}]}]}
  ],
  "states": [{"name": "Near", "clip": "Near"}, {"name": "Far", "clip": "Far"}]
})json";

TEST_F(AnimatorFixture, CrossFadeStandsHalfwayHalfwayThroughItsTime) {
    animator->setController(load(kViews));
    frames(1);
    animator->crossFade("Far", 0.2f);
    // crossFade changes the state at once, before any frame runs. The blend therefore moves from
    // the first frame on, and six frames are exactly half of it.
    EXPECT_TRUE(animator->isInState("Far"));
    frames(6);  // 0.1 s of 0.2 s
    ASSERT_TRUE(animator->isBlending());
    EXPECT_NEAR(hand->transform().localPosition().x, 6.0f, 1e-3f);
    EXPECT_NEAR(hand->transform().localPosition().z, 3.0f, 1e-3f);
    frames(6);
    EXPECT_FALSE(animator->isBlending());
    EXPECT_NEAR(hand->transform().localPosition().x, 12.0f, 1e-4f);
}

// The second fade must start from the mixed pose on screen. Taking the full Far pose as its start
// would make the object jump from 6 to 11 on the next frame instead of easing to 5.5.
TEST_F(AnimatorFixture, ACrossFadeThatInterruptsAnotherStartsWhereTheObjectStands) {
    animator->setController(load(kViews));
    frames(1);
    animator->crossFade("Far", 0.2f);
    frames(6);  // halfway: x = 6
    animator->crossFade("Near", 0.2f);
    // The weight grows evenly, by 1/12 a frame over 0.2 s: 6 * 11/12 = 5.5, then 3 after six
    // frames and 0 after twelve.
    frames(1);  // one twelfth of the way back from 6, not from 12
    EXPECT_NEAR(hand->transform().localPosition().x, 5.5f, 1e-3f);
    frames(5);
    EXPECT_NEAR(hand->transform().localPosition().x, 3.0f, 1e-3f);
    frames(6);
    EXPECT_FALSE(animator->isBlending());
    EXPECT_NEAR(hand->transform().localPosition().x, 0.0f, 1e-4f);
}

TEST_F(AnimatorFixture, CrossFadeOfNoTimeJumpsAndAnUnknownStateIsLogged) {
    animator->setController(load(kViews));
    frames(1);
    animator->crossFade("Far", 0.0f);
    frames(1);
    EXPECT_FALSE(animator->isBlending());
    EXPECT_NEAR(hand->transform().localPosition().x, 12.0f, 1e-4f);

    // An unknown name leaves the current state alone; it does not stop the animator or fall back
    // to the first state.
    animator->crossFade("Farr", 0.5f);
    EXPECT_TRUE(animator->isInState("Far"));
    EXPECT_TRUE(world.log().contains("Animator.crossFade: no state named \"Farr\""));
}

// ==== Track targets ====

// Two clips posing different children, each with moving keys: a clip's tracks must
// reach its own objects whichever clip was bound first.
constexpr const char* kLiftAndAim = R"json({
  "clips": [
    {"name": "Lift", "length": 1, "tracks": [
      {"path": "Gun", "property": "position",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]},
    {"name": "Aim", "length": 1, "tracks": [
      {"path": "Gun/Sight", "property": "position",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]},
      {"property": "scale",
       "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}]}
  ],
  "states": [{"name": "Lift", "clip": "Lift"}, {"name": "Aim", "clip": "Aim"}]
})json";

// Lift moves only Gun, while Aim moves Sight and, through a track without a path, the hand itself.
// Objects the current clip has no track for keep the last pose they were given, which is why both
// clips' values are checked after each change.
TEST_F(AnimatorFixture, EachClipPosesItsOwnTracksObjects) {
    SceneObject& gun = world.createObject("Gun", &hand->transform());
    SceneObject& sight = world.createObject("Sight", &gun.transform());
    animator->setController(load(kLiftAndAim));
    frames(30);  // half of Lift
    EXPECT_NEAR(gun.transform().localPosition().y, 1.0f, 1e-3f);
    EXPECT_EQ(sight.transform().localPosition(), Vec3{});
    animator->play("Aim");
    frames(30);  // half of Aim: the gun keeps Lift's last pose
    EXPECT_NEAR(sight.transform().localPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(hand->transform().localScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(gun.transform().localPosition().y, 1.0f, 1e-3f);
    // Aim moves Sight along x, so any x on Gun would mean that a track had been bound to the wrong
    // object.
    EXPECT_EQ(gun.transform().localPosition().x, 0.0f);
    animator->play("Lift");
    frames(15);  // Lift again from its start, its tracks still bound
    EXPECT_NEAR(gun.transform().localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(sight.transform().localPosition().x, 2.0f, 1e-3f);
}

TEST_F(AnimatorFixture, ACopyOfAPlayingAnimatorPosesItsOwnChildren) {
    SceneObject& gun = world.createObject("Gun", &hand->transform());
    world.createObject("Sight", &gun.transform());
    animator->setController(load(kLiftAndAim));
    frames(30);
    // Copied at 0.5 s into Lift, with Gun at 1.0. The copy does not take over the playing time:
    // after 15 frames it stands at 0.25 * 2 = 0.5, while the original, at 45 frames, stands at
    // 1.5. A copy still bound to the original's children would leave its own Gun unmoved.
    SceneObject& copy = world.instantiate(*hand);
    Transform* copiedGun = copy.transform().find("Gun");
    ASSERT_NE(copiedGun, nullptr);
    frames(15);  // the copy plays Lift from its start; the original goes on
    EXPECT_NEAR(copiedGun->localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(gun.transform().localPosition().y, 1.5f, 1e-3f);
}
