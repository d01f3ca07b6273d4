#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

PoseValue blendPose(AnimatedProperty property, const PoseValue& a, const PoseValue& b, float t) {
    PoseValue out = a;
    switch (property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Scale:
            out.vector = lerp(a.vector, b.vector, t);
            break;
        case AnimatedProperty::Rotation:
            out.rotation = slerp(a.rotation, b.rotation, t);
            break;
        case AnimatedProperty::Active:
            out.active = t < 0.5f ? a.active : b.active;
            break;
    }
    return out;
}

namespace {
// Keys of a steady turn: the same spacing and the same step to this precision.
constexpr float kSpacingTolerance = 1e-5f;
constexpr float kStepTolerance = 1e-6f;
// Steps at or past half a turn would be turned the other way by a slerp.
constexpr float kLargestStepDegrees = 179.0f;

float quatDot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The turn of `halfAngle` radians (half the angle) about the unit `axis`, after `q`.
Quat turnAfter(Vec3 axis, float halfAngle, Quat q) {
    const float s = std::sin(halfAngle);
    const float w = std::cos(halfAngle);
    const float x = axis.x * s;
    const float y = axis.y * s;
    const float z = axis.z * s;
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
}
}  // namespace

PoseValue AnimationTrack::sample(float time) const {
    std::size_t cursor = 0;
    return sample(time, cursor);
}

PoseValue AnimationTrack::sample(float time, std::size_t& cursor) const {
    if (time <= keys.front().time) {
        cursor = 0;
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    if (turn.steady) {
        PoseValue out = keys.front().value;
        out.rotation = turnAfter(turn.axis, turn.halfRadiansPerSecond * (time - keys.front().time),
                                 keys.front().value.rotation);
        return out;
    }
    // The key at or before `time` whose successor is after it, as upper_bound finds it.
    if (cursor + 1 >= keys.size() || keys[cursor].time > time) {
        cursor = 0;
    }
    while (keys[cursor + 1].time <= time) {
        ++cursor;
    }
    return between(cursor, time);
}

PoseValue AnimationTrack::between(std::size_t key, float time) const {
    const Keyframe& a = keys[key];
    const Keyframe& b = keys[key + 1];
    // The active flag switches at its keys; it has nothing in between to blend.
    if (property == AnimatedProperty::Active) {
        return a.value;
    }
    float t = (time - a.time) / (b.time - a.time);
    if (interpolation == Interpolation::Smooth) {
        t = t * t * (3.0f - 2.0f * t);
    }
    return blendPose(property, a.value, b.value, t);
}

void AnimationTrack::findSteadyTurn() {
    turn = {};
    if (property != AnimatedProperty::Rotation || interpolation != Interpolation::Linear ||
        keys.size() < 2) {
        return;
    }
    const float spacing = keys[1].time - keys[0].time;
    Quat step = keys[1].value.rotation * keys[0].value.rotation.inverse();
    if (step.w < 0.0f) {
        step = {-step.x, -step.y, -step.z, -step.w};
    }
    const float degrees = angleBetween(keys[0].value.rotation, keys[1].value.rotation);
    if (!(spacing > 0.0f) || degrees <= 0.0f || degrees > kLargestStepDegrees) {
        return;
    }
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
        const Quat expected = step * keys[i].value.rotation;
        const bool evenlySpaced =
            std::abs(keys[i + 1].time - keys[i].time - spacing) <= kSpacingTolerance;
        if (!evenlySpaced ||
            std::abs(quatDot(expected, keys[i + 1].value.rotation)) < 1.0f - kStepTolerance) {
            return;
        }
    }
    constexpr float kHalfRadiansPerDegree = 3.14159265358979f / 360.0f;
    turn = {true, Vec3{step.x, step.y, step.z}.normalized(),
            degrees * kHalfRadiansPerDegree / spacing};
}

float AnimationClip::localTime(double playTime) const {
    if (loop && length > 0.0f) {
        return static_cast<float>(std::fmod(playTime, static_cast<double>(length)));
    }
    return static_cast<float>(std::min(playTime, static_cast<double>(length)));
}

float AnimationClip::localTime(double playTime, long long& pass) const {
    if (!loop || !(length > 0.0f) || !(playTime >= 0.0)) {
        return localTime(playTime);
    }
    // playTime - pass * length, rounded once: exact when `pass` is the pass playTime
    // stands in, as fmod is. Playing time only grows, so `pass` moves on by a step or so.
    const double len = length;
    double within = std::fma(-static_cast<double>(pass), len, playTime);
    if (within < 0.0 || within >= 2.0 * len) {
        pass = static_cast<long long>(std::floor(playTime / len));  // a jump: start near it
        within = std::fma(-static_cast<double>(pass), len, playTime);
    }
    while (within >= len) {
        ++pass;
        within = std::fma(-static_cast<double>(pass), len, playTime);
    }
    while (within < 0.0) {
        --pass;
        within = std::fma(-static_cast<double>(pass), len, playTime);
    }
    return static_cast<float>(within);
}

void AnimationClip::collectEvents(double from, double to,
                                  std::vector<const ClipEvent*>& out) const {
    if (events.empty() || to <= from) {
        return;
    }
    double len = length;
    if (!loop || len <= 0.0) {
        // One pass: the end counts once, on the frame that reaches it.
        bool finished = len > 0.0 ? from >= len : from > 0.0;
        if (finished) {
            return;
        }
        for (const ClipEvent& e : events) {
            if (from <= e.time && (e.time < to || to >= len)) {
                out.push_back(&e);
            }
        }
        return;
    }
    // Occurrences sit at pass * length + time. Start one pass early so an event at the
    // very end of the previous pass, which lands on this window's start, is not missed.
    auto firstPass = static_cast<long long>(std::floor(from / len)) - 1;
    auto lastPass = static_cast<long long>(std::floor(to / len));
    for (long long pass = std::max(firstPass, 0LL); pass <= lastPass; ++pass) {
        double base = static_cast<double>(pass) * len;
        for (const ClipEvent& e : events) {
            double at = base + e.time;
            if (at >= to) {
                break;
            }
            if (at >= from) {
                out.push_back(&e);
            }
        }
    }
}

}  // namespace engine
