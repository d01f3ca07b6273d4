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

PoseValue AnimationTrack::sample(float time) const {
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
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

float AnimationClip::localTime(double playTime) const {
    if (loop && length > 0.0f) {
        return static_cast<float>(std::fmod(playTime, static_cast<double>(length)));
    }
    return static_cast<float>(std::min(playTime, static_cast<double>(length)));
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
