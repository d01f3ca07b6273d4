/*
 * Plays a state machine's clips on a scene object and its descendants. Each advance moves playing
 * time, collects the events passed, starts at most one transition, writes the pose and only then
 * fires the events; play, crossFade and the parameter setters just change what the next advance
 * works from. controller_ is the controller asked for, while runs_ is the one that values_,
 * current_ and the track targets were built for. Methods that change playback therefore call sync
 * first, and const ones answer with defaults while the two differ. States, clips and parameters
 * are handled as indices into the controller's shared, read-only machine.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The track of `clip` animating the same property of the same object as `track`, or -1.
int matchingTrack(const AnimationClip& clip, const AnimationTrack& track) {
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        if (clip.tracks[i].property == track.property && clip.tracks[i].path == track.path) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Only the member of `v` that belongs to `property` is read; the others keep their defaults and
// mean nothing.
void apply(SceneObject& object, AnimatedProperty property, const PoseValue& v) {
    switch (property) {
        case AnimatedProperty::Position:
            object.transform().setLocalPosition(v.vector);
            break;
        case AnimatedProperty::Rotation:
            object.transform().setLocalRotation(v.rotation);
            break;
        case AnimatedProperty::Scale:
            object.transform().setLocalScale(v.vector);
            break;
        case AnimatedProperty::Active:
            object.setActive(v.active);
            break;
    }
}

// The inverse of apply: it reads the same local values apply writes, so a frozen pose can be
// blended with sampled keys without conversion.
PoseValue poseOf(const SceneObject& object, AnimatedProperty property) {
    PoseValue v;
    switch (property) {
        case AnimatedProperty::Position:
            v.vector = object.transform().localPosition();
            break;
        case AnimatedProperty::Rotation:
            v.rotation = object.transform().localRotation();
            break;
        case AnimatedProperty::Scale:
            v.vector = object.transform().localScale();
            break;
        case AnimatedProperty::Active:
            v.active = object.activeSelf();
            break;
    }
    return v;
}

const char* typeWord(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    reset();
}

Animator::Animator(const Animator& other)
    : Component(other),
      controller_(other.controller_),
      runs_(other.runs_),
      values_(other.values_),
      current_(other.current_),
      previous_(other.previous_),
      frozen_(other.frozen_),
      blendDuration_(other.blendDuration_),
      blendElapsed_(other.blendElapsed_),
      targets_(other.targets_),
      tracks_(other.tracks_),
      enrolled_(other.enrolled_),
      reported_(other.reported_) {
    // A copied vector is only sure to have room for its elements, so an empty frozen_ would lose
    // the room restart reserved. With a controller that was never synced, the other lists are
    // empty too.
    reserveRoom();
}

// Resets even when handed the controller already running, unlike sync, which acts only when the
// two pointers differ.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    reset();
}

// ==== Lifecycle ==============================================================

void Animator::onCreate() {
    // A copy (instantiate) keeps its parameters but plays from the start, and finds
    // its tracks' objects in its own hierarchy, not the original's.
    enrolled_ = false;
    sync();
    // Needed even after sync: a copy of a running animator has runs_ equal to controller_, so sync
    // leaves its playing time and track targets alone.
    restart();
}

void Animator::onEnable() {
    // onEnable can run again after a disable; an animator that is already listed must not be
    // enrolled a second time.
    if (!enrolled_) {
        AnimationSystem::of(world()).enrol(*this);
    }
}

void Animator::reserveRoom() {
    if (!controller_) {
        return;
    }
    // tracks_ holds the tracks of all clips together, so it needs their sum, while frozen_ holds
    // one clip's at a time and needs only the largest. Clips of 3, 2 and 4 tracks need 9 and 4.
    std::size_t total = 0;
    std::size_t mostTracks = 0;
    for (const AnimationClip& clip : machine().clips) {
        total += clip.tracks.size();
        mostTracks = std::max(mostTracks, clip.tracks.size());
    }
    values_.reserve(machine().parameters.size());
    targets_.reserve(machine().clips.size());
    tracks_.reserve(total);
    frozen_.reserve(mostTracks);
}

void Animator::reset() {
    // Marks values_ and the playback state as belonging to this controller. It also holds the
    // controller, so a different one can't reuse its address and pass for it in sync.
    runs_ = controller_;
    values_.clear();
    if (controller_) {
        for (const AnimatorParameter& p : machine().parameters) {
            values_.push_back(p.defaultValue);
        }
    }
    restart();
}

// Leaves values_ alone, so parameters survive. With no controller the state stays -1, which
// callers must check before using it as an index.
void Animator::restart() {
    current_ = {};
    previous_ = {};
    frozen_.clear();
    targets_.clear();
    tracks_.clear();
    if (!controller_) {
        return;
    }
    current_.state = machine().defaultState;
    // Room for every clip's tracks now, so a clip first played (or a blend frozen)
    // mid-game grows nothing; a restart reuses the room it had.
    std::size_t total = 0;
    std::size_t mostTracks = 0;
    for (const AnimationClip& clip : machine().clips) {
        // Each clip's first index is the number of tracks before it: clips of 3, 2 and 4 tracks
        // start at 0, 3 and 5.
        targets_.push_back({total, false});
        total += clip.tracks.size();
        mostTracks = std::max(mostTracks, clip.tracks.size());
    }
    // The list was cleared above, so this makes every target empty with its cursor at 0. The size
    // then stays fixed until the next restart, which keeps pointers handed out by targets valid.
    tracks_.resize(total);
    frozen_.reserve(mostTracks);
}

// Must run before values_ or current_ is used with indices from controller_, since the field can
// be replaced without going through setController.
bool Animator::sync() {
    if (runs_ != controller_) {
        reset();
    }
    return controller_ != nullptr;
}

// A const method can't reset, so while a new controller waits for its sync this reports what the
// reset will produce: its default state at time 0.
Animator::Playing Animator::now() const {
    if (runs_ == controller_) {
        return current_;
    }
    return {controller_ ? machine().defaultState : -1, 0.0};
}

// `index` must come from controller_'s parameter list. Before a sync values_ may be shorter or in
// another order, so it isn't touched then.
float Animator::valueAt(std::size_t index) const {
    return runs_ == controller_ ? values_[index] : machine().parameters[index].defaultValue;
}

// ==== Parameters =============================================================

int Animator::parameterIndex(std::string_view name, ParameterType type, bool orTrigger,
                             const char* action) const {
    int index = controller_ ? machine().findParameter(name) : -1;
    if (index >= 0) {
        ParameterType has = machine().parameters[static_cast<std::size_t>(index)].type;
        // Only getBool passes orTrigger, so a trigger can be read as a bool but not set through
        // setBool.
        if (has == type || (orTrigger && has == ParameterType::Trigger)) {
            return index;
        }
    }
    std::string key(name);
    // The name alone is the key: once a name has been logged for one call, a bad use of it by
    // another call is silent too. Callers still get -1 every time.
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) {
        return -1;
    }
    reported_.push_back(key);
    std::string what;
    if (!controller_) {
        what = ": no controller to hold \"" + key + "\"; give the animator its controller first";
    } else {
        std::string file = controller_->path().empty() ? "" : " of '" + controller_->path() + "'";
        what = ": the controller" + file + " has no " + typeWord(type) + " parameter \"" + key +
               "\"; check the name against its \"parameters\" list";
    }
    world().log().error(std::string("Animator.") + action + what, object().name());
    return -1;
}

void Animator::setFloat(std::string_view name, float value) {
    // Without this the index found in the new controller could fall outside the old values_, or
    // the value would be wiped by the reset at the next sync.
    sync();
    if (int i = parameterIndex(name, ParameterType::Float, false, "setFloat"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = value;
    }
}

void Animator::setBool(std::string_view name, bool value) {
    sync();
    if (int i = parameterIndex(name, ParameterType::Bool, false, "setBool"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
    }
}

void Animator::setTrigger(std::string_view name) {
    sync();
    if (int i = parameterIndex(name, ParameterType::Trigger, false, "setTrigger"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = 1.0f;
    }
}

void Animator::resetTrigger(std::string_view name) {
    sync();
    if (int i = parameterIndex(name, ParameterType::Trigger, false, "resetTrigger"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = 0.0f;
    }
}

// Doesn't sync, being const; valueAt supplies the default while a new controller is pending.
float Animator::getFloat(std::string_view name) const {
    int i = parameterIndex(name, ParameterType::Float, false, "getFloat");
    return i >= 0 ? valueAt(static_cast<std::size_t>(i)) : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
    int i = parameterIndex(name, ParameterType::Bool, true, "getBool");
    return i >= 0 && valueAt(static_cast<std::size_t>(i)) != 0.0f;
}

// ==== Playback ===============================================================

int Animator::stateIndex(std::string_view stateName, const char* action) {
    // Without a controller sync returns false and the lookup is skipped, as machine() would
    // dereference null. Unlike bad parameter names, a bad state name is logged on each call.
    int state = sync() ? machine().findState(stateName) : -1;
    if (state < 0) {
        world().log().error(std::string("Animator.") + action + ": no state named \"" +
                                std::string(stateName) +
                                "\" in the controller; check the name against its \"states\"",
                            object().name());
    }
    return state;
}

void Animator::play(std::string_view stateName) {
    int state = stateIndex(stateName, "play");
    if (state < 0) {
        return;
    }
    // Only the state changes here; the objects keep their pose until the next advance, which first
    // adds its own dt to this zero time. Triggers already set stay set.
    current_ = {state, 0.0};
    previous_ = {};
    frozen_.clear();
}

void Animator::crossFade(std::string_view stateName, float seconds) {
    int state = stateIndex(stateName, "crossFade");
    if (state < 0) {
        return;
    }
    // Written as a negated test so that NaN jumps too. Past this point the duration is above zero,
    // which writePose needs because it divides by it.
    if (!(seconds > 0.0f)) {
        current_ = {state, 0.0};
        previous_ = {};
        frozen_.clear();
        return;
    }
    // Two ways to fade: a lone state goes on playing as previous_, but a running blend is already
    // a mix of two sources, so its result is read back from the objects instead.
    if (isBlending()) {
        freezePose(state);
    } else {
        previous_ = current_;
        frozen_.clear();
    }
    blendDuration_ = seconds;
    blendElapsed_ = 0.0f;
    current_ = {state, 0.0};
}

// `state` is the state about to start, not the one playing, because writePose looks up frozen_ by
// the track numbers of the new clip.
void Animator::freezePose(int state) {
    previous_ = {};
    frozen_.clear();
    int clipIndex = machine().states[static_cast<std::size_t>(state)].clip;
    const AnimationClip& clip = machine().clips[static_cast<std::size_t>(clipIndex)];
    const TrackTarget* to = targets(clipIndex);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const SceneObject* target = to[i].object.get();
        // A missing object still gets an entry so that frozen_[i] keeps matching track i. The
        // placeholder is never shown, since writePose skips tracks without an object.
        frozen_.push_back(target != nullptr ? poseOf(*target, clip.tracks[i].property)
                                            : PoseValue{});
    }
}

// The view points into the controller's own text, so it must not outlive that controller.
std::string_view Animator::currentState() const {
    int state = now().state;
    return state < 0 ? std::string_view{} : machine().states[static_cast<std::size_t>(state)].name;
}

double Animator::normalizedTime() const {
    Playing p = now();
    if (p.state < 0) {
        return 0.0;
    }
    float length = clipOf(p.state).length;
    // A clip of length zero counts as finished, which avoids the division and lets exit times up
    // to 1 pass at once. Otherwise 3 seconds into a 2 second clip gives 1.5.
    return length > 0.0f ? p.time / length : 1.0;
}

const AnimationClip& Animator::clipOf(int state) const {
    const AnimatorState& s = machine().states[static_cast<std::size_t>(state)];
    return machine().clips[static_cast<std::size_t>(s.clip)];
}

// Reads values_ directly, so the animator must be synced. A state speed of 2 with a parameter of
// 0.5 plays at 1; with a parameter of -1 it stands still.
float Animator::speedOf(int state) const {
    const AnimatorState& s = machine().states[static_cast<std::size_t>(state)];
    float speed = s.speed;
    if (s.speedParameter >= 0) {
        speed *= values_[static_cast<std::size_t>(s.speedParameter)];
    }
    return std::max(speed, 0.0f);
}

// ==== Advancing ==============================================================

void Animator::advance(float dt, AnimationSystem& system) {
    if (!sync()) {
        return;
    }
    // A list borrowed from the system and reused between animators, hence the clear. Its pointers
    // lead into the controller's clip events.
    std::vector<const ClipEvent*>& passed = system.passed_;
    passed.clear();
    // Taken before a transition can change current_, so the events fired at the end are those of
    // the state that was playing when the frame began.
    const AnimationClip& clip = clipOf(current_.state);
    double from = current_.time;
    current_.time += static_cast<double>(dt) * speedOf(current_.state);
    clip.collectEvents(from, current_.time, passed);
    if (previous_.state >= 0 || !frozen_.empty()) {
        if (previous_.state >= 0) {
            previous_.time += static_cast<double>(dt) * speedOf(previous_.state);
        }
        blendElapsed_ += dt;
        // Ending the blend here, before the pose is written, keeps the weight below 1 in
        // writePose. With a 0.2 second blend, the advance that reaches 0.2 shows the new clip
        // alone.
        if (blendElapsed_ >= blendDuration_) {
            previous_ = {};
            frozen_.clear();
        }
    }
    // Comes after the time step, so an exit time reached in this frame counts in this frame. A
    // transition that starts here has used none of dt: its blend weight is 0 and this frame still
    // shows the old state's pose for shared tracks.
    if (const AnimatorTransition* t = pickTransition()) {
        startTransition(*t);
    }
    writePose();
    // Must stay last: an event's operation may destroy this animator, so no member may be touched
    // afterwards.
    if (!passed.empty()) {
        fireEvents(clip, passed, system);
    }
}

// All conditions must hold, so an empty list passes and leaves the decision to the exit time.
// Comparisons are strict: a value equal to the threshold is neither greater nor less.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        float v = values_[static_cast<std::size_t>(c.parameter)];
        bool holds = false;
        switch (c.test) {
            case ConditionTest::Greater:
                holds = v > c.threshold;
                break;
            case ConditionTest::Less:
                holds = v < c.threshold;
                break;
            case ConditionTest::IsTrue:
            case ConditionTest::TriggerSet:
                holds = v != 0.0f;
                break;
            case ConditionTest::IsFalse:
                holds = v == 0.0f;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Measures the current state for any-state transitions as well, because normalizedTime knows no
// other.
bool Animator::exitTimeReached(const AnimatorTransition& t) const {
    return !t.hasExitTime || normalizedTime() >= t.exitTime;
}

const AnimatorTransition* Animator::pickTransition() const {
    for (const AnimatorTransition& t : machine().anyStateTransitions) {
        // Without the first test, an any-state transition whose condition stays true would restart
        // its target on every advance. A state's own transitions have no such test and may lead
        // back to itself.
        if (t.to != current_.state && conditionsHold(t) && exitTimeReached(t)) {
            return &t;
        }
    }
    const AnimatorState& s = machine().states[static_cast<std::size_t>(current_.state)];
    for (const AnimatorTransition& t : s.transitions) {
        if (conditionsHold(t) && exitTimeReached(t)) {
            return &t;
        }
    }
    return nullptr;
}

void Animator::startTransition(const AnimatorTransition& t) {
    // Only triggers tested by the chosen transition are cleared; others stay set and can start a
    // later one.
    for (const TransitionCondition& c : t.conditions) {
        if (c.test == ConditionTest::TriggerSet) {
            values_[static_cast<std::size_t>(c.parameter)] = 0.0f;
        }
    }
    // The outgoing state keeps its playing time and goes on from there while it fades. With a zero
    // blend nothing is kept, so writePose never divides by that zero.
    previous_ = t.blendDuration > 0.0f ? current_ : Playing{};
    frozen_.clear();
    blendDuration_ = t.blendDuration;
    blendElapsed_ = 0.0f;
    current_ = {t.to, 0.0};
}

// ==== Pose ===================================================================

Animator::TrackTarget* Animator::targets(int clip) {
    ClipTargets& ct = targets_[static_cast<std::size_t>(clip)];
    TrackTarget* out = tracks_.data() + ct.first;
    if (ct.bound) {
        return out;
    }
    // Set before the search and whatever its result, so a missing object is logged once and not
    // searched for again until a restart.
    ct.bound = true;
    const AnimationClip& c = machine().clips[static_cast<std::size_t>(clip)];
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        const AnimationTrack& track = c.tracks[i];
        Transform* t = transform().find(track.path);
        out[i] = {t ? Ref<SceneObject>(t->object()) : Ref<SceneObject>(), 0};
        if (t == nullptr) {
            std::string file =
                controller_->path().empty() ? "the controller" : "'" + controller_->path() + "'";
            world().log().error("Animator: clip '" + c.name + "' animates '" + track.path +
                                    "', which is not under this object; fix the track's "
                                    "path in " +
                                    file + " or add the child",
                                object().name());
        }
    }
    return out;
}

// Expects a synced animator with a valid current state. Tracks of the current clip are written
// first, then those that only the outgoing clip has.
void Animator::writePose() {
    int clipIndex = machine().states[static_cast<std::size_t>(current_.state)].clip;
    const AnimationClip& clip = machine().clips[static_cast<std::size_t>(clipIndex)];
    TrackTarget* to = targets(clipIndex);
    float t = clip.localTime(current_.time, current_.pass);

    const AnimationClip* old = nullptr;
    TrackTarget* from = nullptr;
    float oldT = 0.0f;
    float weight = 1.0f;
    if (previous_.state >= 0) {
        int oldIndex = machine().states[static_cast<std::size_t>(previous_.state)].clip;
        old = &machine().clips[static_cast<std::size_t>(oldIndex)];
        // The pointer in `to` stays good across this call, because targets fills entries of
        // tracks_ without resizing it.
        from = targets(oldIndex);
        oldT = old->localTime(previous_.time, previous_.pass);
        // Runs from 0 towards 1 as the new state takes over: 0.05 seconds into a 0.2 second blend
        // gives 0.25.
        weight = blendElapsed_ / blendDuration_;
    }

    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        SceneObject* target = to[i].object.get();
        if (target == nullptr) {
            continue;
        }
        const AnimationTrack& track = clip.tracks[i];
        PoseValue v = track.sample(t, to[i].cursor);
        // A frozen pose and a fading state are never both present, so each track blends with at
        // most one source.
        if (!frozen_.empty()) {
            v = blendPose(track.property, frozen_[i], v, blendElapsed_ / blendDuration_);
        } else if (old != nullptr) {
            // Clips may list their tracks in different order, so they are paired by path and
            // property. A track with no partner in the old clip takes its new value at full
            // weight.
            if (int j = matchingTrack(*old, track); j >= 0) {
                const auto k = static_cast<std::size_t>(j);
                v = blendPose(track.property, old->tracks[k].sample(oldT, from[k].cursor), v,
                              weight);
            }
        }
        apply(*target, track.property, v);
    }
    if (old == nullptr) {
        return;
    }
    // Properties only the old clip animates hold its pose until the fade ends.
    for (std::size_t j = 0; j < old->tracks.size(); ++j) {
        SceneObject* target = from[j].object.get();
        // Tracks both clips have were blended above; writing them again here would replace the
        // blend with the old pose.
        if (target != nullptr && matchingTrack(clip, old->tracks[j]) < 0) {
            apply(*target, old->tracks[j].property, old->tracks[j].sample(oldT, from[j].cursor));
        }
    }
}

// ==== Events =================================================================

void Animator::fireEvents(const AnimationClip& clip, const std::vector<const ClipEvent*>& passed,
                          AnimationSystem& system) {
    // An operation may swap the controller, disable this animator or destroy its object:
    // the controller is kept alive here and the animator is checked before every call.
    std::shared_ptr<const AnimatorController> keep = controller_;
    Ref<Animator> self(this);
    for (std::size_t i = 0; i < passed.size(); ++i) {
        // The order matters: `self` must be found alive before a member function is called on
        // this. Once either test fails, the remaining events are dropped.
        if (!self || !isActiveAndEnabled()) {
            return;
        }
        system.dispatch(object(), passed[i]->name, clip.name);
    }
}

}  // namespace engine
