// AnimationClip: keyframed local pose of an animator's object and its descendants,
// plus named events at times along the clip.
//
// Design note. A clip is plain data read from the animator controller file and
// shared by every animator that plays it. Each track animates one property of one
// object, named by its path relative to the animator's object ("" is the object
// itself, "Gun/Barrel" a grandchild). Times handed to the clip are the state's
// unwrapped playing time (seconds, growing over loops); the clip folds them into
// its own length. Events are reported for a half-open window [from, to) of that
// unwrapped time, one occurrence per pass, so a frame that covers many loops still
// sees every pass exactly once and in order.
//
// Sampling is the hot path of a level full of spinning coins, so a track keeps
// no state of its own but takes a cursor (the key the last sample stood on,
// held by each animator) and looks near it first. A rotation track whose keys
// are evenly spaced and each turn the same step about one axis (a spinning
// prop) is found when the clip is read and sampled as a turn at constant speed:
// one angle and a product instead of a slerp. Looping time is folded with the
// pass it stands in, which each playing state keeps, so there is no fmod.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// What a track animates on its target object.
enum class AnimatedProperty { Position, Rotation, Scale, Active };

// How a track moves between two keys: straight, or easing out of and into each key.
enum class Interpolation { Linear, Smooth };

// One sampled value; which member counts depends on the track's property.
struct PoseValue {
    Vec3 vector;         // local position or local scale
    Quat rotation;       // local rotation
    bool active = true;  // the object's own active flag
};

// A value at a time of the clip.
struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    PoseValue value;    // the value at that time
};

// A rotation track that turns at one speed about one axis between its first and last key.
struct SteadyTurn {
    bool steady = false;  // the track is one
    Vec3 axis;            // unit axis of the turn, applied after the first key's rotation
    float halfRadiansPerSecond = 0.0f;  // half the speed of the turn (a quaternion's half angle)
};

// Keys of one property of one object, sorted by time.
struct AnimationTrack {
    std::string path;  // target relative to the animator's object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // at least one, sorted by time
    SteadyTurn turn;             // set by findSteadyTurn

    // The value at `time` seconds of the clip (held before the first and after the last key).
    PoseValue sample(float time) const;
    // The same, starting the key search at `cursor` (the key the last sample stood
    // on, 0 at first) and leaving it on the key this one stands on.
    PoseValue sample(float time, std::size_t& cursor) const;
    // Marks a linear rotation track with evenly spaced, evenly turning keys as a steady turn.
    void findSteadyTurn();

  private:
    PoseValue between(std::size_t key, float time) const;
};

// A named operation called on the animator's object when playback passes `time`.
struct ClipEvent {
    float time = 0.0f;  // seconds from the clip's start, within [0, length]
    std::string name;   // the operation's registered name
};

class AnimationClip {
  public:
    std::string name;                    // as referenced by states
    float length = 0.0f;                 // seconds of one pass
    bool loop = false;                   // starts over at the end instead of holding the last pose
    std::vector<AnimationTrack> tracks;  // animated properties
    std::vector<ClipEvent> events;       // sorted by time

    // Time within one pass for an unwrapped playing time (wraps when looping, else clamps).
    float localTime(double playTime) const;
    // The same, starting from `pass`, the pass the last call found (0 at first),
    // and leaving it on the pass `playTime` stands in.
    float localTime(double playTime, long long& pass) const;
    // Appends the events passed in the playing-time window [from, to), in time order.
    // A clip that does not loop reports its end (inclusive) once, when `to` reaches it.
    void collectEvents(double from, double to, std::vector<const ClipEvent*>& out) const;
};

// Linear or smooth blend of two values of `property`, t in [0, 1].
PoseValue blendPose(AnimatedProperty property, const PoseValue& a, const PoseValue& b, float t);

}  // namespace engine
