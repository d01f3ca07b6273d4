// Quat: a unit quaternion rotation.
//
// Euler angles are in degrees. They are applied z first (roll), then x (pitch),
// then y (yaw), each about the parent's fixed axes: q = qy * qx * qz. A positive
// yaw turns +z towards +x; a positive pitch tips +z downwards. euler() returns
// each angle in [0, 360).
#pragma once

#include "engine/math/Vec3.h"

namespace engine {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // The rotation that changes nothing.
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // Rotation of `degrees` about `axis` (need not be unit length).
    static Quat angleAxis(float degrees, Vec3 axis);
    // Rotation from Euler angles in degrees (order above).
    static Quat fromEuler(Vec3 degrees);
    // Rotation that turns +z to `forward`, keeping `up` as near to +y as it can.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    // Euler angles in degrees, each in [0, 360).
    Vec3 euler() const;
    // Composition: (a * b) applies b first, then a.
    Quat operator*(const Quat& o) const;
    // Rotates a vector.
    Vec3 rotate(Vec3 v) const;
    // The opposite rotation (conjugate; the quaternion is kept unit length).
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    // Same rotation scaled back to unit length.
    Quat normalized() const;
    constexpr bool operator==(const Quat&) const = default;
};

// Spherical interpolation along the shorter arc, t in [0, 1].
Quat slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

}  // namespace engine
