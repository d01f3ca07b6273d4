// Obb: an oriented box in world space (the true shape of a box collider), and the
// exact tests that contacts and ray casts run on it.
//
// Design note. The broadphase only proposes pairs from bounding boxes; whether two
// colliders touch is decided here, on their rotated boxes. The test is the
// separating-axis test over the 15 axes of two boxes, extended to motion along a
// line: on each axis the gap between the two projections changes linearly over the
// step, which gives the part of the step during which the projections overlap;
// the boxes met during the step when those parts have a common instant. This is
// what keeps a fast trigger from passing through a thin wall between two steps.
// Rotation is not swept: both ends of the motion use the current orientation.
// Boxes that only touch (a gap of exactly zero) count as meeting.
#pragma once

#include <optional>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Obb {
    Vec3 center;                                                  // world centre
    Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};  // unit local x, y, z
    float half[3] = {0.5f, 0.5f, 0.5f};                           // half size along each axis

    // The world box of a collider box (`center`, `size` in the object's local frame)
    // on an object at world `position`, `rotation` and (lossy) `scale`.
    static Obb fromPose(Vec3 position, Quat rotation, Vec3 scale, Vec3 center, Vec3 size);

    // Half size of the axis-aligned box around this one.
    Vec3 boundsExtent() const;
    // True when the box is not turned: its axes are exactly the world's.
    bool isAxisAligned() const;
    // True when `other`, moving by `otherMotion` relative to this box during the step
    // that ends at the current poses, touches this box at some instant of the step.
    bool meets(const Obb& other, Vec3 otherMotion) const;
    // The same answer as meets() for two unturned boxes (isAxisAligned() both), in a
    // fraction of the work.
    bool meetsUnturned(const Obb& other, Vec3 otherMotion) const;
    // Distance along a ray (unit `direction`) to where it enters the box, when that is
    // within `maxDistance`. A ray that starts inside the box does not hit it.
    std::optional<float> rayEntry(Vec3 origin, Vec3 direction, float maxDistance) const;
};

}  // namespace engine
