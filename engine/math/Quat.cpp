/*
 * Builds quaternions from an axis, Euler angles or a view direction, reads them back as angles,
 * and combines and blends them. fromEuler() chains angleAxis() results through operator*, and
 * euler() undoes that chain by way of rotation matrix entries. rotate() and euler() hold for unit
 * length only; operator* does not restore it after rounding, normalized() does.
 */
#include "engine/math/Quat.h"

#include <algorithm>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign of its input, so negatives need one turn added: -90 gives 270, and 725 gives
// 5.
float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    // fmod can hand back 360 for tiny negatives after the addition above.
    return r >= 360.0f ? 0.0f : r;
}
}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    // rotate() in effect applies the quaternion twice, hence the half angle: 90 degrees about +y
    // is (0, 0.707, 0, 0.707).
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::fromEuler(Vec3 d) {
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) *
           angleAxis(d.z, Vec3::forward());
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() == 0.0f) {
        return identity();
    }
    Vec3 r = cross(up, f).normalized();
    // The cross product vanishes when forward is parallel to up. With both at +y, taking +x here
    // makes u -z, still a full frame.
    if (r.sqrLength() == 0.0f) {
        r = Vec3::right();
    }
    Vec3 u = cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch solves first for a component of at least about 0.5, and s is four times it, so
    // no division is by a value near zero. A half turn about +y has trace -1 and u.y = 1, giving s
    // = 4 and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Vec3 Quat::euler() const {
    // Entries (row, column) of the rotation matrix, enough for the z-x-y decomposition.
    float m12 = 2.0f * (y * z - w * x);
    float m02 = 2.0f * (x * z + w * y);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    // This is the cosine's magnitude, so pitch comes out within +-90: Euler (100, 0, 0) reads back
    // as (80, 180, 180).
    float cosX = std::sqrt(m02 * m02 + m22 * m22);
    // atan2 keeps full precision near +-90 degrees of pitch, where asin does not.
    float ex = std::atan2(-m12, cosX);
    float ey = 0.0f;
    float ez = 0.0f;
    if (cosX > 1e-4f) {
        float m10 = 2.0f * (x * y + w * z);
        float m11 = 1.0f - 2.0f * (x * x + z * z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: roll folds into yaw.
        float m20 = 2.0f * (x * z - w * y);
        float m00 = 1.0f - 2.0f * (y * y + z * z);
        // Only yaw minus roll is left at pitch 90, and their sum at -90: yaw 30 with roll 10
        // returns as yaw 20 or 40, roll 0.
        ey = std::atan2(-m20, m00);
    }
    return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quat Quat::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-8f) {
        return identity();
    }
    return {x / len, y / len, z / len, w / len};
}

Quat slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b picks the shorter way round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near-equal inputs would divide by a sine close to zero, and rounding could push d above 1,
    // where acos gives NaN.
    if (d > 0.9995f) {
        Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return q.normalized();
    }
    float theta = std::acos(d);
    float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float angleBetween(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, so the result stays within 0 to 180.
    float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace engine
