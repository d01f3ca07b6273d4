// Animator: plays an animator controller on its scene object and descendants.
//
// Design note. Game code sets parameters (the hand's "Speed", a "Throw" trigger)
// during its per-frame steps; the AnimationSystem then advances every enabled
// animator once per frame by the frame's game time. One advance:
//   1. moves the current state's playing time by dt * speed (speed * the state's
//      speed parameter; negative speeds count as 0, time never runs backwards),
//      and the state being faded out, if any;
//   2. notes the clip events that time passed, in time order;
//   3. takes the first transition whose conditions hold (any-state transitions
//      first, then the state's own, in file order), consuming the triggers it
//      tested; the new state starts at time 0 and fades in over the blend time;
//   4. writes the pose: the current clip, crossfaded linearly with the old one
//      while a blend runs;
//   5. calls the noted events' operations on the object's enabled components.
// Only the current state fires events; a state being faded out does not. A
// disabled animator is not advanced at all, so it neither moves nor fires.
// Exit time: the transition waits until the source state's normalised time
// (playing time / clip length, growing past 1 over loops) reaches exitTime, then
// fires as soon as its conditions hold. An any-state transition never restarts the
// state it leads to.
//
// Cross-fades from code (crossFade) use the same blend as transitions: the state
// that was playing keeps playing while it fades out. A cross-fade that interrupts
// a running blend cannot fade out two states at once, so it freezes the pose the
// objects stand in at that moment and fades from that still pose instead; either
// way the move starts exactly where the objects are.
//
// Tracks find their objects by relative path the first time a clip plays after the
// animator is created (or given a controller); objects missing then are reported
// once and skipped. A controller set through the "controller" field (scene files)
// takes effect, from its default state and parameters, on the animator's next use.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class AnimationSystem;
class SceneObject;

class Animator : public Component {
    ENGINE_COMPONENT(Animator)

  public:
    Animator() = default;
    // An animator running `controller`.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy (instantiate) has room for its controller's parameters and tracks from
    // the start, so its creation and first plays, whenever it is enabled, grow nothing.
    Animator(const Animator& other);

    // The controller it runs (may be null: the animator then does nothing).
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Runs another controller from its default state with default parameters.
    void setController(std::shared_ptr<const AnimatorController> controller);

    // ---- Parameters (unknown names or wrong types are logged once each) ----
    void setFloat(std::string_view name, float value);  // sets a float parameter
    void setBool(std::string_view name, bool value);    // sets a bool parameter
    void setTrigger(std::string_view name);             // sets a trigger until a transition uses it
    void resetTrigger(std::string_view name);           // clears a trigger
    float getFloat(std::string_view name) const;        // a float parameter, 0 when unknown
    bool getBool(std::string_view name) const;          // a bool or trigger, false when unknown

    // ---- Playback ----
    // Jumps to a state at its start, without blending (unknown names are logged).
    void play(std::string_view stateName);
    // Starts a state at its start, blending from the current pose over `seconds`;
    // 0 or less jumps as play does (unknown names are logged).
    void crossFade(std::string_view stateName, float seconds);
    // Name of the current state, empty without a controller.
    std::string_view currentState() const;
    // True when the current state is `stateName`.
    bool isInState(std::string_view stateName) const { return currentState() == stateName; }
    // Seconds the current state has played (clip time, growing over loops).
    double stateTime() const { return now().time; }
    // stateTime over the clip's length (1 = one full pass).
    double normalizedTime() const;
    // True while the previous state is still fading out.
    bool isBlending() const {
        return runs_ == controller_ && (previous_.state >= 0 || !frozen_.empty());
    }

    // Fields of scene files.
    static void describe(FieldTable<Animator>& f) { f.field("controller", &Animator::controller_); }

  protected:
    void onCreate() override;
    void onEnable() override;

  private:
    friend class AnimationSystem;

    // One state being played.
    struct Playing {
        int state = -1;
        double time = 0.0;
        long long pass = 0;  // the loop pass `time` stood in at the last pose
    };
    // What one track animates: its object, found on first use (an empty Ref when
    // missing), and the key its last sample stood on.
    struct TrackTarget {
        Ref<SceneObject> object;
        std::size_t cursor = 0;
    };
    // Where one clip's track targets start in tracks_, and whether they were found.
    struct ClipTargets {
        std::size_t first = 0;
        bool bound = false;
    };

    void reserveRoom();  // room for the controller's parameters, clips and tracks
    void reset();        // default parameters, then restart()
    void restart();      // the default state from its start; tracks found again
    bool sync();         // resets when the controller changed under it; false without one
    const StateMachine& machine() const { return controller_->machine; }
    Playing now() const;                     // the current state, as it is or will be once synced
    float valueAt(std::size_t index) const;  // a parameter's value, its default until synced
    void advance(float dt, AnimationSystem& system);
    float speedOf(int state) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitTimeReached(const AnimatorTransition& t) const;
    const AnimatorTransition* pickTransition() const;
    void startTransition(const AnimatorTransition& t);
    TrackTarget* targets(int clip);  // the clip's track targets, found on first use
    void writePose();
    void fireEvents(const AnimationClip& clip, const std::vector<const ClipEvent*>& passed,
                    AnimationSystem& system);
    int stateIndex(std::string_view stateName, const char* action);  // -1 (logged) when unknown
    void freezePose(int state);  // keeps where the tracks of `state` stand now, to fade from
    int parameterIndex(std::string_view name, ParameterType type, bool orTrigger,
                       const char* action) const;
    const AnimationClip& clipOf(int state) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const AnimatorController> runs_;  // the one values and playback belong to
    std::vector<float> values_;  // parameter values by index (bools and triggers: 0 or 1)
    Playing current_;
    Playing previous_;  // the state fading out, state -1 when no blend runs
    // The still pose an interrupted blend stood in, one value per track of the
    // current clip; empty unless a cross-fade interrupted a blend.
    std::vector<PoseValue> frozen_;
    float blendDuration_ = 0.0f;
    float blendElapsed_ = 0.0f;
    std::vector<ClipTargets> targets_;           // by clip index
    std::vector<TrackTarget> tracks_;            // every clip's, clip after clip
    bool enrolled_ = false;                      // listed by the AnimationSystem
    mutable std::vector<std::string> reported_;  // parameter names already logged as bad
};

}  // namespace engine
