#include "engine/physics/Obb.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
// Added to every |cos| between the boxes' axes, so that the cross axis of two nearly
// parallel edges (almost zero long) never separates the boxes by rounding alone;
// the face axes decide those cases.
constexpr float kParallelSlack = 1e-6f;
// Motion whose shadow on an axis is shorter than this counts as none on that axis.
constexpr float kNoMotion = 1e-9f;
// Ray direction components below this are taken as parallel to a face pair.
constexpr float kParallelRay = 1e-8f;
// Above every factor the slack puts on a reach (1 + kParallelSlack on a box's own
// axis, kParallelSlack across), with room for rounding.
constexpr float kWideFactor = 1.00001f;
constexpr float kWideSpread = 2e-6f;

// The part of the step [from, to] during which every axis tested so far overlaps.
struct StepWindow {
    float from = 0.0f;
    float to = 1.0f;

    // On one axis the gap's centre moves from `end - moved` (start) to `end`; the
    // boxes overlap there while it is within `reach`.
    bool overlapsOn(float end, float moved, float reach) {
        float start = end - moved;
        if (std::abs(moved) < kNoMotion) {
            return std::abs(start) <= reach;
        }
        float enter = (-reach - start) / moved;
        float leave = (reach - start) / moved;
        if (enter > leave) {
            std::swap(enter, leave);
        }
        from = std::max(from, enter);
        to = std::min(to, leave);
        return from <= to;
    }
};
}  // namespace

Obb Obb::fromPose(Vec3 position, Quat rotation, Vec3 scale, Vec3 center, Vec3 size) {
    Obb box;
    box.center = position + rotation.rotate(center.scaled(scale));
    box.axes[0] = rotation.rotate(Vec3::right());
    box.axes[1] = rotation.rotate(Vec3::up());
    box.axes[2] = rotation.rotate(Vec3::forward());
    Vec3 s = size.scaled(scale);
    box.half[0] = std::abs(s.x) * 0.5f;
    box.half[1] = std::abs(s.y) * 0.5f;
    box.half[2] = std::abs(s.z) * 0.5f;
    return box;
}

Vec3 Obb::boundsExtent() const {
    Vec3 e;
    for (int i = 0; i < 3; ++i) {
        e.x += half[i] * std::abs(axes[i].x);
        e.y += half[i] * std::abs(axes[i].y);
        e.z += half[i] * std::abs(axes[i].z);
    }
    return e;
}

bool Obb::isAxisAligned() const {
    return axes[0] == Vec3::right() && axes[1] == Vec3::up() && axes[2] == Vec3::forward();
}

bool Obb::meets(const Obb& other, Vec3 otherMotion) const {
    // Everything in this box's frame: the other box's axes (r), the offset between the
    // centres at the end of the step (t) and the other box's motion (m).
    float r[3][3];
    float absR[3][3];
    Vec3 offset = other.center - center;
    float t[3];
    float m[3];
    if (isAxisAligned() && other.isAxisAligned()) {
        // Unturned boxes, most of a level: the products of unit axes are exactly 1 and
        // 0, so the frame is known without them and the test below gives the same answer.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r[i][j] = i == j ? 1.0f : 0.0f;
                absR[i][j] = r[i][j] + kParallelSlack;
            }
        }
        t[0] = offset.x;
        t[1] = offset.y;
        t[2] = offset.z;
        m[0] = otherMotion.x;
        m[1] = otherMotion.y;
        m[2] = otherMotion.z;
    } else {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r[i][j] = dot(axes[i], other.axes[j]);
                absR[i][j] = std::abs(r[i][j]) + kParallelSlack;
            }
            t[i] = dot(offset, axes[i]);
            m[i] = dot(otherMotion, axes[i]);
        }
    }
    const float* h = half;
    const float* g = other.half;
    StepWindow window;
    auto overlapsOn = [&](float end, float moved, float reach) {
        return window.overlapsOn(end, moved, reach);
    };
    for (int i = 0; i < 3; ++i) {  // this box's faces
        float reach = h[i] + g[0] * absR[i][0] + g[1] * absR[i][1] + g[2] * absR[i][2];
        if (!overlapsOn(t[i], m[i], reach)) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {  // the other box's faces
        float reach = h[0] * absR[0][j] + h[1] * absR[1][j] + h[2] * absR[2][j] + g[j];
        float end = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        float moved = m[0] * r[0][j] + m[1] * r[1][j] + m[2] * r[2][j];
        if (!overlapsOn(end, moved, reach)) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {  // edge against edge: axis i of this box x axis j of the other
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            float reach = h[i1] * absR[i2][j] + h[i2] * absR[i1][j] + g[j1] * absR[i][j2] +
                          g[j2] * absR[i][j1];
            float end = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            float moved = m[i2] * r[i1][j] - m[i1] * r[i2][j];
            if (!overlapsOn(end, moved, reach)) {
                return false;
            }
        }
    }
    return true;
}

bool Obb::meetsUnturned(const Obb& other, Vec3 otherMotion) const {
    const float* h = half;
    const float* g = other.half;
    Vec3 offset = other.center - center;
    const float t[3] = {offset.x, offset.y, offset.z};
    const float m[3] = {otherMotion.x, otherMotion.y, otherMotion.z};
    // The shortcut below holds for finite values and sizes of 0 or more only.
    float all = t[0] + t[1] + t[2] + m[0] + m[1] + m[2] + h[0] + h[1] + h[2] + g[0] + g[1] + g[2];
    if (!(all * 0.0f == 0.0f) || !(std::min({h[0], h[1], h[2], g[0], g[1], g[2]}) >= 0.0f)) {
        return meets(other, otherMotion);
    }
    // For unturned boxes meets() tests each world axis four times (this box's face,
    // the other's, two edge pairs) with reaches that differ by the slack alone, and
    // its three other edge pairs always pass. Every one of those reaches lies between
    // h + g and the wide reach below, and a longer reach only widens an axis's part
    // of the step: so h + g meeting, or the wide reach missing, is meets()'s answer.
    StepWindow narrow;
    if (narrow.overlapsOn(t[0], m[0], h[0] + g[0]) && narrow.overlapsOn(t[1], m[1], h[1] + g[1]) &&
        narrow.overlapsOn(t[2], m[2], h[2] + g[2])) {
        return true;
    }
    float spread = (h[0] + h[1] + h[2] + g[0] + g[1] + g[2]) * kWideSpread;
    StepWindow wide;
    for (int k = 0; k < 3; ++k) {
        if (!wide.overlapsOn(t[k], m[k], (h[k] + g[k]) * kWideFactor + spread)) {
            return false;
        }
    }
    return meets(other, otherMotion);  // within the slack of touching: the full test decides
}

std::optional<float> Obb::rayEntry(Vec3 origin, Vec3 direction, float maxDistance) const {
    Vec3 local = origin - center;
    float enter = -INFINITY;
    float leave = INFINITY;
    for (int i = 0; i < 3; ++i) {
        float o = dot(local, axes[i]);
        float d = dot(direction, axes[i]);
        if (std::abs(d) < kParallelRay) {
            if (std::abs(o) > half[i]) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (-half[i] - o) / d;
        float t2 = (half[i] - o) / d;
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
        if (enter > leave) {
            return std::nullopt;
        }
    }
    if (enter < 0.0f || enter > maxDistance) {
        return std::nullopt;
    }
    return enter;
}

}  // namespace engine
